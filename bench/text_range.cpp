// The Text tab's lookup of a node's stretch of source when the node has no span of its own: the
// last of N + 1 <i> siblings holds an entity reference, so its text is found through the spans of
// the same type and path. Run at N and 2N (default 5000; --size=N to choose); the ratio shows how
// the step grows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bench/support/RatioReport.h"
#include "viewer/core/TextColoringSource.h"
#include "xml/Reader.h"
#include "xml/Utf.h"
#include "xmlsource/XmlSource.h"

namespace quorin {
namespace {

struct Opened {
  std::unique_ptr<xml::Document> doc;
  TXmlSyntaxSpans syntax;
  TXmlNodeSpans nodes;
  const xml::Node* target = nullptr;
};

// <r> with `siblings` × <i>v</i> and a last <i> whose text comes from an entity.
std::string SiblingsDocument(std::size_t siblings) {
  std::string xml = "<!DOCTYPE r [<!ENTITY e 'zz'>]><r>";
  for (std::size_t i = 0; i < siblings; ++i) xml += "<i>v</i>";
  return xml + "<i>&e;</i></r>";
}

Opened Open(std::size_t siblings) {
  const std::string text = SiblingsDocument(siblings);
  Opened opened;
  opened.doc = xml::ParseDocument(text).document;
  BuildSourceSpans(xml::Utf8ToUtf16(text), opened.doc.get(), opened.syntax, opened.nodes);
  opened.target = opened.doc->DocumentElement()->LastChild()->FirstChild();
  return opened;
}

void BM_RangeByPathAmongSiblings(benchmark::State& state) {
  const Opened opened = Open(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    // No other node has the path /r/i[N+1]/text(): every same-named span is looked at.
    if (FindNodeRangeInSpans(opened.nodes, opened.target, start, end)) state.SkipWithError("found a range");
    benchmark::DoNotOptimize(start);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}

std::int64_t SizeOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size=", 7) == 0) return std::atoll(argv[i] + 7);
  }
  return 5000;
}

}  // namespace
}  // namespace quorin

int main(int argc, char** argv) {
  const std::int64_t size = quorin::SizeOption(argc, argv);
  benchmark::RegisterBenchmark("BM_RangeByPathAmongSiblings", quorin::BM_RangeByPathAmongSiblings)
      ->Arg(size)
      ->Arg(size * 2)
      ->Unit(benchmark::kMillisecond);
  // The size option is ours; Google Benchmark is given the rest.
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size=", 7) != 0) argv[kept++] = argv[i];
  }
  return quorin::RunWithRatios(kept, argv);
}
