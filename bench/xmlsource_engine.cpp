// The source text engine over the generated document: BuildSourceSpans and BuildDisplayText of the
// whole text (one pass each), one value edit and one column-like deletion, against a plain copy of
// the text; and the first commit of a cell edit as the viewer makes it (only the edited node's span,
// the text rewritten in place) next to the same commit over all spans and a new text. Throughput is
// in MB of the document's UTF-8 bytes. The 50 and 100 MB sizes give the figures, and the ratio of
// their times is printed at the end; the small size keeps a quick look short
// (--benchmark_filter=/1048576).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/GeneratedXml.h"
#include "bench/support/RatioReport.h"
#include "xml/Reader.h"
#include "xml/Utf.h"
#include "viewer/core/EditDocument.h"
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

// The title of the record in the middle (0) or of the last record (1): the walk for one node's span
// goes that far into the text.
TXmlCellRef TitleCell(const Input& in, std::int64_t where) {
  xml::Node* root = in.doc->DocumentElement();
  std::vector<xml::Node*> records;
  for (xml::Node* n = root->FirstChild(); n != nullptr; n = n->NextSibling())
    if (n->Type() == xml::NodeType::Element) records.push_back(n);
  xml::Node* record = where == 0 ? records[records.size() / 2] : records.back();
  xml::Node* title = record->FirstChild();
  while (title != nullptr && title->Name() != u"title") title = title->NextSibling();
  return MakeCellRef(title);
}

// Two values of one length, so that the text keeps its size from one commit to the next.
std::u16string_view AlternateValue(std::size_t i) { return i % 2 == 0 ? u"a new value & more" : u"the old value again"; }

void BM_CellValueSpans(benchmark::State& state) {
  Input& in = Document(static_cast<std::size_t>(state.range(0)));
  const TXmlCellRef ref = TitleCell(in, state.range(1));
  for (auto _ : state) {
    TXmlNodeSpans spans;
    BuildCellValueSpans(in.text, in.doc.get(), ref, spans);
    benchmark::DoNotOptimize(spans.data());
  }
  Throughput(state, in);
}

// The first commit of a cell edit as the viewer makes it, on a text with room for the value.
void BM_CommitCellValue(benchmark::State& state) {
  Input& in = Document(static_cast<std::size_t>(state.range(0)));
  const TXmlCellRef ref = TitleCell(in, state.range(1));
  std::u16string text = in.text;
  text.reserve(text.size() + 64);
  const std::u16string oldValue = GetCellNodeValue(ref);
  std::size_t i = 0;
  for (auto _ : state) {
    TXmlNodeSpans spans;
    BuildCellValueSpans(text, in.doc.get(), ref, spans);
    if (CommitValueInStep(text, spans, ref, AlternateValue(i++)) != TValueCommit::Written)
      state.SkipWithError("refused");
    benchmark::DoNotOptimize(text.data());
  }
  SetCellNodeValue(ref, oldValue);
  Throughput(state, in);
}

// The same commit over every span and a new text, the road the viewer took before: what the
// lean road saves.
void BM_CommitCellValueOverAllSpans(benchmark::State& state) {
  Input& in = Document(static_cast<std::size_t>(state.range(0)));
  const TXmlCellRef ref = TitleCell(in, state.range(1));
  std::u16string text = in.text;
  const std::u16string oldValue = GetCellNodeValue(ref);
  std::size_t i = 0;
  for (auto _ : state) {
    TXmlSyntaxSpans syntax;
    TXmlNodeSpans nodes;
    BuildSourceSpans(text, in.doc.get(), syntax, nodes);
    std::u16string newText;
    const std::u16string_view value = AlternateValue(i++);
    if (!ReplaceCellValueText(text, nodes, ref, value, newText) || !SetCellNodeValue(ref, value))
      state.SkipWithError("refused");
    text = std::move(newText);
    benchmark::DoNotOptimize(text.data());
  }
  SetCellNodeValue(ref, oldValue);
  Throughput(state, in);
}

BENCHMARK(BM_CellValueSpans)->ArgsProduct({{1 << 20, 50'000'000, 100'000'000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitCellValue)->ArgsProduct({{1 << 20, 50'000'000, 100'000'000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommitCellValueOverAllSpans)
    ->ArgsProduct({{1 << 20, 50'000'000, 100'000'000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSourceSpans)->Arg(1 << 20)->Arg(50'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDisplayText)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextCopy)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceCellValueText)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteNodesTextColumn)->Arg(1 << 20)->Arg(100'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin

int main(int argc, char** argv) { return quorin::RunWithRatios(argc, argv); }
