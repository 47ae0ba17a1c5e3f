#include "viewer/core/SortRows.h"

#include <cmath>

#include "viewer/core/FilterNumber.h"
#include "viewer/core/GridText.h"

namespace quorin {
namespace {

// One entry per visible row: its model row and its cell read once.
struct SortKey {
  std::int32_t row;
  bool isNumber;
  double value;
  std::u16string_view text;
};

int CompareNumbers(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return 0;
  return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareTexts(std::u16string_view a, std::u16string_view b, LocaleCompareFunction compare) {
  const int answer = compare(a, b);
  if (answer == 0) return OrdinalCompare(a, b);
  return answer - 2;
}

class RowSorter {
 public:
  RowSorter(std::vector<SortKey>& keys, bool descending, LocaleCompareFunction compare)
      : keys_(keys), temp_(keys.size()), descending_(descending), compare_(compare) {}

  void Sort() { MergeSort(0, static_cast<std::int64_t>(keys_.size()) - 1); }

 private:
  int CompareRows(const SortKey& a, const SortKey& b) const {
    const int r = (a.isNumber && b.isNumber) ? CompareNumbers(a.value, b.value)
                                             : CompareTexts(a.text, b.text, compare_);
    return descending_ ? -r : r;
  }

  // Recursion depth is the logarithm of the row count, not the document's depth.
  void MergeSort(std::int64_t lo, std::int64_t hi) {
    if (lo >= hi) return;
    const std::int64_t mid = (lo + hi) / 2;
    MergeSort(lo, mid);
    MergeSort(mid + 1, hi);
    std::int64_t i = lo, j = mid + 1, k = lo;
    while (i <= mid && j <= hi) {
      if (CompareRows(keys_[i], keys_[j]) > 0) {
        temp_[k++] = keys_[j++];
      } else {
        temp_[k++] = keys_[i++];
      }
    }
    while (i <= mid) temp_[k++] = keys_[i++];
    while (j <= hi) temp_[k++] = keys_[j++];
    for (k = lo; k <= hi; ++k) keys_[k] = temp_[k];
  }

  std::vector<SortKey>& keys_;
  std::vector<SortKey> temp_;
  bool descending_;
  LocaleCompareFunction compare_;
};

void MergeSortByIndex(std::vector<std::int32_t>& rows, std::vector<std::int32_t>& temp,
                      std::int64_t lo, std::int64_t hi) {
  if (lo >= hi) return;
  const std::int64_t mid = (lo + hi) / 2;
  MergeSortByIndex(rows, temp, lo, mid);
  MergeSortByIndex(rows, temp, mid + 1, hi);
  std::int64_t i = lo, j = mid + 1, k = lo;
  while (i <= mid && j <= hi) {
    if (rows[j] < rows[i]) {
      temp[k++] = rows[j++];
    } else {
      temp[k++] = rows[i++];
    }
  }
  while (i <= mid) temp[k++] = rows[i++];
  while (j <= hi) temp[k++] = rows[j++];
  for (k = lo; k <= hi; ++k) rows[k] = temp[k];
}

}  // namespace

int CompareCellValues(std::u16string_view a, std::u16string_view b,
                      LocaleCompareFunction localeCompare) {
  double va = 0, vb = 0;
  if (ReadCellNumber(a, va) && ReadCellNumber(b, vb)) return CompareNumbers(va, vb);
  return CompareTexts(a, b, localeCompare);
}

void SortVisibleRows(std::vector<std::int32_t>& visibleRows, const TCellRows& cells,
                     std::int32_t col, bool descending, LocaleCompareFunction localeCompare) {
  if (col < 0 || visibleRows.size() < 2) return;
  std::vector<SortKey> keys;
  keys.reserve(visibleRows.size());
  for (const std::int32_t row : visibleRows) {
    SortKey key{row, false, 0, {}};
    if (row >= 0 && static_cast<std::size_t>(row) < cells.size() &&
        static_cast<std::size_t>(col) < cells[row].size()) {
      key.text = cells[row][col];
    }
    key.isNumber = ReadCellNumber(key.text, key.value);
    keys.push_back(key);
  }
  RowSorter(keys, descending, localeCompare).Sort();
  for (std::size_t i = 0; i < keys.size(); ++i) visibleRows[i] = keys[i].row;
}

void RestoreDocumentOrder(std::vector<std::int32_t>& visibleRows) {
  if (visibleRows.size() < 2) return;
  std::vector<std::int32_t> temp(visibleRows.size());
  MergeSortByIndex(visibleRows, temp, 0, static_cast<std::int64_t>(visibleRows.size()) - 1);
}

SortStep StepSortState(std::int32_t col, std::int32_t columnCount, std::int32_t& sortColumn,
                       bool& sortDescending) {
  if (col < 0 || col >= columnCount) return SortStep::kNothing;
  if (col != sortColumn) {
    sortColumn = col;
    sortDescending = false;
    return SortStep::kSortAscending;
  }
  if (!sortDescending) {
    sortDescending = true;
    return SortStep::kSortDescending;
  }
  sortColumn = -1;
  sortDescending = false;
  return SortStep::kRestoreOrder;
}

}  // namespace quorin
