// Decoding the source text from the file's pieces (1 MiB each, as the viewer reads them) when the
// file is one long run without ASCII bytes, at 16, 32 and 64 MiB: the cost should double with the
// size. The ratios are printed after the table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>

#include "bench/support/NonAsciiRunXml.h"
#include "bench/support/RatioReport.h"
#include "viewer/core/SourceTextDecoder.h"

namespace quorin {
namespace {

constexpr std::size_t kPiece = 1u << 20;
constexpr std::size_t kMiB = 1u << 20;

const std::string& File(std::size_t runBytes) {
  static std::map<std::size_t, std::string> files;
  std::string& file = files[runBytes];
  if (file.empty()) file = GenerateNonAsciiRunXml(runBytes);
  return file;
}

void BM_DecodeNonAsciiRun(benchmark::State& state) {
  const std::string& file = File(static_cast<std::size_t>(state.range(0)) * kMiB);
  for (auto _ : state) {
    SourceTextDecoder decoder(file.size());
    bool decodable = true;
    for (std::size_t at = 0; at < file.size() && decodable; at += kPiece) {
      decodable = decoder.Feed(std::string_view(file).substr(at, kPiece));
    }
    std::u16string text;
    if (!decodable || !decoder.Finish(text) || text.size() < file.size() / 4) {
      state.SkipWithError("the file did not decode as UTF-8");
    }
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}

BENCHMARK(BM_DecodeNonAsciiRun)->Arg(16)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin

int main(int argc, char** argv) { return quorin::RunWithRatios(argc, argv); }
