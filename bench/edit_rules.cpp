// Collecting the nodes of a column deletion on a generated table of N rows: one cell target per
// row, added to the minimal deletion set. N = 1000000 gives the figures; the small size keeps a
// quick run short.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/support/GeneratedXml.h"
#include "bench/support/RatioReport.h"
#include "viewer/core/DeletionSet.h"
#include "viewer/core/EditRules.h"
#include "xml/Reader.h"
#include "xmlsource/XmlSource.h"

namespace quorin {
namespace {

const xml::Document& Table(std::size_t rows) {
  static std::map<std::size_t, std::unique_ptr<xml::Document>> documents;
  auto& doc = documents[rows];
  if (!doc) doc = xml::ParseDocument(GenerateXmlTable(rows)).document;
  return *doc;
}

// The cells of column "c3": each refers to the text of one row's c3 element.
std::vector<TXmlCellRef> ColumnCells(const xml::Document& doc) {
  std::vector<TXmlCellRef> cells;
  for (xml::Node* row = doc.DocumentElement()->FirstChild(); row != nullptr; row = row->NextSibling()) {
    for (xml::Node* cell = row->FirstChild(); cell != nullptr; cell = cell->NextSibling()) {
      if (cell->Name() == u"c3") cells.push_back(MakeCellRef(cell));
    }
  }
  return cells;
}

void BM_CollectColumnDeletionSet(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const std::vector<TXmlCellRef> cells = ColumnCells(Table(rows));
  for (auto _ : state) {
    TDeletionSet set;
    for (const TXmlCellRef& cell : cells) set.AddUniqueAncestor(ResolveCellTarget(cell, u"c3", false));
    if (set.Count() != rows) state.SkipWithError("unexpected set size");
    benchmark::DoNotOptimize(set.Members().data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
}

BENCHMARK(BM_CollectColumnDeletionSet)->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin

int main(int argc, char** argv) { return quorin::RunWithRatios(argc, argv); }
