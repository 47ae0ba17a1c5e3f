// Parsing the generated document (records with attributes, text with references, nested elements,
// comments, CDATA, non-ASCII text) with this reader and, side by side, with pugixml's DOM, libxml2's
// DOM and expat's stream parser, when the build found them.
//
// Counters: MB/s through bytes_per_second; dom_x_input is the heap the parsed tree holds (malloc's
// own count, so every library is measured the same way) as a multiple of the input's size. The
// ratios at the end compare this reader's time with each other parser's at the same size.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <map>
#include <string>

#include "bench/support/GeneratedXml.h"
#include "bench/support/RatioReport.h"
#include "xml/Reader.h"

#ifdef QUORIN_BENCH_PUGIXML
#include <pugixml.hpp>
#endif
#ifdef QUORIN_BENCH_EXPAT
#include <expat.h>
#endif
#ifdef QUORIN_BENCH_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

namespace {

const std::string& Input(std::size_t approxBytes) {
  static std::map<std::size_t, std::string> inputs;
  std::string& text = inputs[approxBytes];
  if (text.empty()) text = quorin::GenerateXmlDocument(approxBytes);
  return text;
}

std::size_t HeapInUse() {
  struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

void Report(benchmark::State& state, const std::string& input, std::size_t held) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(input.size()));
  state.counters["input_MB"] = static_cast<double>(input.size()) / 1e6;
  state.counters["dom_x_input"] = static_cast<double>(held) / static_cast<double>(input.size());
}

void BM_Quorin(benchmark::State& state) {
  const std::string& input = Input(static_cast<std::size_t>(state.range(0)));
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    xml::ParseResult r = xml::ParseDocument(input);
    if (!r.document) state.SkipWithError(r.error.c_str());
    held = HeapInUse() - before;
    benchmark::DoNotOptimize(r.document.get());
    state.PauseTiming();
    r.document.reset();
    state.ResumeTiming();
  }
  Report(state, input, held);
}
BENCHMARK(BM_Quorin)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

#ifdef QUORIN_BENCH_PUGIXML
void BM_Pugixml(benchmark::State& state) {
  const std::string& input = Input(static_cast<std::size_t>(state.range(0)));
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    auto doc = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result r = doc->load_buffer(input.data(), input.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) state.SkipWithError(r.description());
    held = HeapInUse() - before;
    benchmark::DoNotOptimize(doc.get());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  Report(state, input, held);
}
BENCHMARK(BM_Pugixml)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
#endif

#ifdef QUORIN_BENCH_LIBXML2
void BM_Libxml2(benchmark::State& state) {
  const std::string& input = Input(static_cast<std::size_t>(state.range(0)));
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    xmlDocPtr doc = xmlReadMemory(input.data(), static_cast<int>(input.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_HUGE);
    if (!doc) state.SkipWithError("libxml2 rejected the document");
    held = HeapInUse() - before;
    state.PauseTiming();
    xmlFreeDoc(doc);
    state.ResumeTiming();
  }
  Report(state, input, held);
}
BENCHMARK(BM_Libxml2)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
#endif

#ifdef QUORIN_BENCH_EXPAT
// A stream parser builds no tree; it sets the pace a DOM reader can only approach.
void BM_Expat(benchmark::State& state) {
  const std::string& input = Input(static_cast<std::size_t>(state.range(0)));
  std::size_t held = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    XML_Parser parser = XML_ParserCreate("UTF-8");
    long elements = 0;
    XML_SetUserData(parser, &elements);
    XML_SetStartElementHandler(parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<long*>(data); });
    XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
    if (XML_Parse(parser, input.data(), static_cast<int>(input.size()), XML_TRUE) != XML_STATUS_OK)
      state.SkipWithError(XML_ErrorString(XML_GetErrorCode(parser)));
    held = HeapInUse() - before;
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(elements);
  }
  Report(state, input, held);
}
BENCHMARK(BM_Expat)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
  return quorin::RunWithRatios(argc, argv, {{"BM_Quorin", "BM_Pugixml"}, {"BM_Quorin", "BM_Libxml2"}, {"BM_Quorin", "BM_Expat"}});
}
