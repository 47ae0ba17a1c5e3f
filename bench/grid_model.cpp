// The grid's model on a generated table of N rows and 8 columns: building the TABLE model from the
// DOM, one filter pass, a sort by a numeric column, and a search whose only hit is the last cell.
// Run with N = 1000000 for the figures; the small size keeps a quick run short.
// Also the TABLE model of 2 rows with N distinct child names each (N columns), at N, 2N and 4N.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/support/GeneratedXml.h"
#include "bench/support/RatioReport.h"
#include "bench/support/WideRowsXml.h"
#include "viewer/core/FilterMatch.h"
#include "viewer/core/GridFitting.h"
#include "viewer/core/SearchCells.h"
#include "viewer/core/SortRows.h"
#include "viewer/core/TableBuild.h"
#include "xml/Reader.h"

namespace quorin {
namespace {

constexpr std::size_t kColumns = 8;

const xml::Document& Table(std::size_t rows) {
  static std::map<std::size_t, std::unique_ptr<xml::Document>> documents;
  auto& doc = documents[rows];
  if (!doc) doc = xml::ParseDocument(GenerateXmlTable(rows, kColumns)).document;
  return *doc;
}

const TTableModel& Model(std::size_t rows) {
  static std::map<std::size_t, TTableModel> models;
  auto found = models.find(rows);
  if (found == models.end()) {
    found = models.emplace(rows, BuildTableModel(Table(rows).DocumentElement(), 0, u"")).first;
  }
  return found->second;
}

std::vector<std::int32_t> AllRows(std::size_t rows) {
  std::vector<std::int32_t> visible(rows);
  for (std::size_t i = 0; i < rows; ++i) visible[i] = static_cast<std::int32_t>(i);
  return visible;
}

void BM_GridBuildTable(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const xml::Node* table = Table(rows).DocumentElement();
  for (auto _ : state) {
    TTableModel model = BuildTableModel(table, 0, u"");
    if (model.cells.size() != rows || model.columns.size() != kColumns) {
      state.SkipWithError("unexpected table shape");
    }
    benchmark::DoNotOptimize(model);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
}

// A numeric filter on one column and a substring filter on another, as typed in the filter band.
void BM_GridFilterPass(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const TTableModel& model = Model(rows);
  const std::vector<std::u16string> filters = {u">50000", u"an", u"", u""};
  for (auto _ : state) {
    std::vector<std::int32_t> visible = FilterRows(model.cells, filters, false);
    benchmark::DoNotOptimize(visible);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
}

void BM_GridSortNumericColumn(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const TTableModel& model = Model(rows);
  const std::vector<std::int32_t> documentOrder = AllRows(rows);
  for (auto _ : state) {
    std::vector<std::int32_t> visible = documentOrder;
    SortVisibleRows(visible, model.cells, 2, false);  // c3: numbers with fractions
    benchmark::DoNotOptimize(visible);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
}

void BM_GridSearchLastCell(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  TCellRows cells = Model(rows).cells;
  cells.back().back() = u"the qzxjv needle";
  const std::vector<std::int32_t> visible = AllRows(rows);
  for (auto _ : state) {
    TGridSearchState search;
    const TGridSearchResult hit = SearchGridCells(search, u"QZXJV", 0, cells, visible);
    if (hit.outcome != SearchOutcome::kFound || hit.row != static_cast<std::int32_t>(rows - 1) ||
        hit.col != static_cast<std::int32_t>(kColumns - 1)) {
      state.SkipWithError("the hit is not the last cell");
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows * kColumns));
}

void BM_GridBuildWideRows(benchmark::State& state) {
  constexpr std::size_t kRows = 2;
  const auto names = static_cast<std::size_t>(state.range(0));
  const std::unique_ptr<xml::Document> doc = xml::ParseDocument(GenerateWideRowsXml(kRows, names)).document;
  for (auto _ : state) {
    TTableModel model = BuildTableModel(doc->DocumentElement(), 0, u"");
    if (model.cells.size() != kRows || model.columns.size() != names || model.cells[1].back().empty()) {
      state.SkipWithError("unexpected table shape");
    }
    benchmark::DoNotOptimize(model);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRows * names));
}

class CharCountMeasurer : public TextMeasurer {
 public:
  std::int32_t Width(std::u16string_view text) override {
    return static_cast<std::int32_t>(text.size()) * 7;
  }
};

// Column fitting after a filter pass: samples measured, every visible row checked for alignment.
void BM_GridFitColumns(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const TTableModel& model = Model(rows);
  const std::vector<std::int32_t> visible = AllRows(rows);
  const std::vector<std::int32_t> widths(kColumns, 100);
  TColumnFitSettings settings;
  CharCountMeasurer measurer;
  for (auto _ : state) {
    TColumnFitResult result = FitColumns(widths, model.columns, model.cells, visible, settings, measurer);
    benchmark::DoNotOptimize(result);
  }
}

BENCHMARK(BM_GridBuildTable)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFilterPass)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSortNumericColumn)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSearchLastCell)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridFitColumns)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridBuildWideRows)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorin

int main(int argc, char** argv) { return quorin::RunWithRatios(argc, argv); }
