// The source text engine over the generated document: BuildSourceSpans and BuildDisplayText of the
// whole text (one pass each), one value edit and one column-like deletion, against a plain copy of
// the text. Throughput is in MB of the document's UTF-8 bytes. Run with 100'000'000 for the
// figures; the small size keeps a quick run short.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/support/GeneratedXml.h"
#include "xml/Reader.h"
#include "xml/Utf.h"
#include "xmlsource/XmlDisplay.h"
#include "xmlsource/XmlLossless.h"
#include "xmlsource/XmlSource.h"

namespace quorin {
namespace {

struct Input {
  std::size_t utf8Bytes = 0;
  std::u16string text;
  std::unique_ptr<xml::Document> doc;
  TXmlSyntaxSpans syntax;
  TXmlNodeSpans nodes;
};

Input& Document(std::size_t bytes) {
  static std::map<std::size_t, Input> inputs;
  Input& in = inputs[bytes];
  if (!in.doc) {
    const std::string utf8 = GenerateXmlDocument(bytes);
    in.utf8Bytes = utf8.size();
    in.text = xml::Utf8ToUtf16(utf8);
    in.doc = xml::ParseDocument(utf8).document;
    BuildSourceSpans(in.text, in.doc.get(), in.syntax, in.nodes);
  }
  return in;
}

void Throughput(benchmark::State& state, const Input& in) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.utf8Bytes));
  state.counters["input_MB"] = static_cast<double>(in.utf8Bytes) / 1e6;
}

void BM_BuildSourceSpans(benchmark::State& state) {
  Input& in = Document(static_cast<std::size_t>(state.range(0)));
  std::size_t nodeSpans = 0;
  std::size_t syntaxSpans = 0;
  for (auto _ : state) {
    // Fresh arrays each time, as the viewer builds them after every edit.
    TXmlSyntaxSpans syntax;
    TXmlNodeSpans nodes;
    BuildSourceSpans(in.text, in.doc.get(), syntax, nodes);
    benchmark::DoNotOptimize(nodes.data());
    nodeSpans = nodes.size();
    syntaxSpans = syntax.size();
  }
  state.counters["node_spans"] = static_cast<double>(nodeSpans);
  state.counters["syntax_spans"] = static_cast<double>(syntaxSpans);
  Throughput(state, in);
}

void BM_BuildDisplayText(benchmark::State& state) {
  Input& in = Document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // Fresh results each time, as the Text tab makes them for every node it shows.
    std::u16string display;
    TIntegerArray toSource;
    TIntegerArray toDisplay;
    BuildDisplayText(in.text, 0, static_cast<std::int32_t>(in.text.size()), display, toSource, toDisplay);
    benchmark::DoNotOptimize(display.data());
  }
  Throughput(state, in);
}

// What every edit costs at least: one copy of the text.
void BM_TextCopy(benchmark::State& state) {
  Input& in = Document(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::u16string copy = in.text;
    benchmark::DoNotOptimize(copy.data());
  }
  Throughput(state, in);
}

// The text of the element in the middle of the document, as a committed cell edit writes it.
void BM_ReplaceCellValueText(benchmark::State& state) {
  Input& in = Document(static_cast<std::size_t>(state.range(0)));
  xml::Node* target = nullptr;
  for (std::size_t i = in.nodes.size() / 2; i < in.nodes.size() && target == nullptr; ++i) {
    xml::Node* n = in.nodes[i].Node;
    if (n->Type() == xml::NodeType::Element && MakeCellRef(n).Kind == TXmlCellKind::ckElementText) target = n;
  }
  const TXmlCellRef ref = MakeCellRef(target);
  std::u16string out;
  for (auto _ : state) {
    if (!ReplaceCellValueText(in.text, in.nodes, ref, u"a new value & more", out)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(out.data());
  }
  Throughput(state, in);
}

// A column deletion: the "status" attribute of every record at once.
void BM_DeleteNodesTextColumn(benchmark::State& state) {
  Input& in = Document(static_cast<std::size_t>(state.range(0)));
  TDOMNodeArray column;
  for (xml::Node* record = in.doc->DocumentElement()->FirstChild(); record != nullptr; record = record->NextSibling())
    if (xml::Node* status = record->Attribute(u"status")) column.push_back(status);
  std::u16string out;
  for (auto _ : state) {
    if (!DeleteNodesText(in.text, in.nodes, column, out)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["deleted"] = static_cast<double>(column.size());
  Throughput(state, in);
}

BENCHMARK(BM_BuildSourceSpans)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDisplayText)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextCopy)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceCellValueText)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteNodesTextColumn)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin

BENCHMARK_MAIN();
