// Loading a file as the viewer's constructor does: the bytes decoded and parsed into the DOM, then the
// file decoded a second time into the source text, piece by piece as LoadSourceText reads it (UTF-8,
// UTF-16 and, in the single-byte stand-in code page, ANSI files), and compared with the text encoded
// back. The file is held in memory and "read" by copying, so the figures are those of the portable path
// (decode, parse, second decode), not of the disk. BM_LoadGpx does the same for a GPS track, the
// shape of file whose whole open under Wine bench/open_gpx.sh times.
//
// Counters, as multiples of the file's size: peak_x_file is the most heap held at once during both
// loads, the DOM included (first_peak_x and second_peak_x for each load); kept_x_file is what stays
// afterwards (the DOM and the source text: the viewer releases the parse's copy of the text) and
// dom_x_file the DOM's part of it.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "bench/support/GeneratedGpx.h"
#include "bench/support/GeneratedXml.h"
#include "bench/support/RatioReport.h"
#include "viewer/core/SourceTextRead.h"
#include "viewer/core/XmlEncoding.h"
#include "viewer/core/XmlLoad.h"
#include "xml/Utf.h"

namespace {

std::atomic<std::size_t> gHeldBytes{0};
std::atomic<std::size_t> gPeakBytes{0};

void NoteAllocation(void* p) {
  const std::size_t held = gHeldBytes += malloc_usable_size(p);
  std::size_t peak = gPeakBytes.load();
  while (held > peak && !gPeakBytes.compare_exchange_weak(peak, held)) {
  }
}

void* Allocate(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (p == nullptr) throw std::bad_alloc();
  NoteAllocation(p);
  return p;
}

void Release(void* p) noexcept {
  if (p == nullptr) return;
  gHeldBytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace quorin {
namespace {

enum class FileKind { Utf8, Utf16LeWithBom, Ansi, GpxTrack };

// A GPS track has about 134 bytes per point.
constexpr std::size_t kGpxBytesPerPoint = 134;

// The generated document, as the bytes of a file in the given encoding (made once per size).
const std::string& FileBytes(std::size_t approxBytes, FileKind kind) {
  static std::map<std::pair<std::size_t, FileKind>, std::string> files;
  auto& bytes = files[{approxBytes, kind}];
  if (bytes.empty() && kind == FileKind::GpxTrack) bytes = GenerateGpxTrack(approxBytes / kGpxBytesPerPoint);
  if (bytes.empty()) {
    std::string utf8 = GenerateXmlDocument(approxBytes);
    if (kind == FileKind::Utf8) {
      bytes = std::move(utf8);
    } else if (kind == FileKind::Ansi) {
      // The same document with every character the code page lacks replaced by '?'.
      std::u16string text = xml::Utf8ToUtf16(utf8);
      TXmlEncodingInfo info;
      info.Encoding = std::u16string(kEncodingAnsi);
      std::string one;
      for (char16_t& unit : text) {
        if (unit >= 0x80 && !EncodeTextForSave(std::u16string_view(&unit, 1), info, one)) unit = u'?';
      }
      EncodeTextForSave(text, info, bytes);
    } else {
      TXmlEncodingInfo info;
      std::string ignored;
      DetectEncodingAndDecode(utf8, info, ignored);
      info.Encoding = std::u16string(kEncodingUtf16Le);
      info.HasBom = true;
      EncodeTextForSave(xml::Utf8ToUtf16(utf8), info, bytes);
    }
  }
  return bytes;
}

// The source text as LoadSourceText reads it, the check that it encodes back included.
std::u16string ReadSourceText(const std::string& file, const TXmlEncodingInfo& info) {
  MemorySourceBytes bytes(file);
  std::u16string text;
  bool encodesBackExactly = false;
  if (!ReadSourceTextInPieces(bytes, file.size(), info, text, encodesBackExactly)) text.clear();
  benchmark::DoNotOptimize(encodesBackExactly);
  return text;
}

std::size_t HeapOf(const std::u16string& text) { return text.capacity() * sizeof(char16_t); }

void LoadBothWays(benchmark::State& state, FileKind kind) {
  const std::string& file = FileBytes(static_cast<std::size_t>(state.range(0)), kind);
  std::size_t firstPeak = 0;
  std::size_t secondPeak = 0;
  std::size_t kept = 0;
  std::size_t texts = 0;
  for (auto _ : state) {
    const std::size_t baseline = gHeldBytes.load();
    gPeakBytes = baseline;
    {
      std::unique_ptr<xml::Document> doc;
      TXmlEncodingInfo info;
      // The file's byte array, as read from disk; the parse's text stays UTF-8, as in the viewer.
      std::string parsedText;
      if (!ParseXmlFileBytes(std::string(file), info, doc, &parsedText)) {
        state.SkipWithError("the document does not parse");
      }
      firstPeak = gPeakBytes.load() - baseline;
      gPeakBytes = gHeldBytes.load();
      std::u16string source = ReadSourceText(file, info);
      benchmark::DoNotOptimize(source.data());
      secondPeak = gPeakBytes.load() - baseline;
      std::string().swap(parsedText);  // as the viewer does once the source text is in
      kept = gHeldBytes.load() - baseline;
      texts = HeapOf(info.Text) + HeapOf(source);
    }
  }
  const double size = static_cast<double>(file.size());
  state.counters["file_MB"] = size / 1e6;
  state.counters["peak_MB"] = static_cast<double>(std::max(firstPeak, secondPeak)) / 1e6;
  state.counters["peak_x_file"] = static_cast<double>(std::max(firstPeak, secondPeak)) / size;
  state.counters["first_peak_x"] = static_cast<double>(firstPeak) / size;
  state.counters["second_peak_x"] = static_cast<double>(secondPeak) / size;
  state.counters["kept_x_file"] = static_cast<double>(kept) / size;
  state.counters["dom_x_file"] = static_cast<double>(kept - texts) / size;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}

void BM_LoadUtf8(benchmark::State& state) { LoadBothWays(state, FileKind::Utf8); }
void BM_LoadUtf16(benchmark::State& state) { LoadBothWays(state, FileKind::Utf16LeWithBom); }
void BM_LoadAnsi(benchmark::State& state) { LoadBothWays(state, FileKind::Ansi); }
void BM_LoadGpx(benchmark::State& state) { LoadBothWays(state, FileKind::GpxTrack); }

BENCHMARK(BM_LoadUtf8)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUtf16)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAnsi)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
// A 700 000-point track is the 2N here.
BENCHMARK(BM_LoadGpx)->Arg(47'000'000)->Arg(94'000'000)->Unit(benchmark::kMillisecond);

// --write-gpx PATH POINTS: writes a generated track for the open benchmark (bench/open_gpx.sh).
bool WriteGpx(int argc, char** argv, int& status) {
  if (argc != 4 || std::string(argv[1]) != "--write-gpx") return false;
  const std::string track = GenerateGpxTrack(std::strtoull(argv[3], nullptr, 10));
  std::FILE* file = std::fopen(argv[2], "wb");
  status = file && std::fwrite(track.data(), 1, track.size(), file) == track.size() ? 0 : 1;
  if (file && std::fclose(file) != 0) status = 1;
  return true;
}

}  // namespace
}  // namespace quorin

int main(int argc, char** argv) {
  int status = 0;
  if (quorin::WriteGpx(argc, argv, status)) return status;
  return quorin::RunWithRatios(argc, argv);
}
