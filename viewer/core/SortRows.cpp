#include "viewer/core/SortRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "viewer/core/CellPrefetch.h"
#include "viewer/core/FilterNumber.h"
#include "viewer/core/GridText.h"

namespace quorin {
namespace {

// One entry per visible row: its model row and its cell's number, read once. Kept small, since
// the merge sort moves these; the text is looked up in the model only when it is compared.
struct SortKey {
  double value;
  std::int32_t row;
  bool isNumber;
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

std::u16string_view CellText(const TCellRows& cells, std::int32_t row, std::int32_t col) {
  if (row < 0 || static_cast<std::size_t>(row) >= cells.size()) return {};
  const TCellRow& cellRow = cells[static_cast<std::size_t>(row)];
  if (static_cast<std::size_t>(col) >= cellRow.size()) return {};
  return cellRow[static_cast<std::size_t>(col)];
}

class RowSorter {
 public:
  RowSorter(std::vector<SortKey>& keys, const TCellRows& cells, std::int32_t col, bool descending,
            LocaleCompareFunction compare)
      : keys_(keys), temp_(keys), cells_(cells), col_(col), descending_(descending), compare_(compare) {}

  void Sort() { SplitMerge(keys_.data(), temp_.data(), 0, static_cast<std::int64_t>(keys_.size()) - 1); }

 private:
  int CompareRows(const SortKey& a, const SortKey& b) const {
    const int r = (a.isNumber && b.isNumber)
                      ? CompareNumbers(a.value, b.value)
                      : CompareTexts(CellText(cells_, a.row, col_), CellText(cells_, b.row, col_), compare_);
    return descending_ ? -r : r;
  }

  // The top-down merge sort with the halves [lo, mid] and [mid + 1, hi]. Both arrays hold the same
  // entries of the range on entry; the halves are sorted into `in` and merged into `out`, so no
  // entry is copied back. Recursion depth is the logarithm of the row count.
  void SplitMerge(SortKey* out, SortKey* in, std::int64_t lo, std::int64_t hi) const {
    if (lo >= hi) return;
    const std::int64_t mid = (lo + hi) / 2;
    SplitMerge(in, out, lo, mid);
    SplitMerge(in, out, mid + 1, hi);
    std::int64_t i = lo, j = mid + 1, k = lo;
    while (i <= mid && j <= hi) {
      // On a tie the left entry goes first: the sort is stable.
      if (CompareRows(in[i], in[j]) > 0) {
        out[k++] = in[j++];
      } else {
        out[k++] = in[i++];
      }
    }
    while (i <= mid) out[k++] = in[i++];
    while (j <= hi) out[k++] = in[j++];
  }

  std::vector<SortKey>& keys_;
  std::vector<SortKey> temp_;
  const TCellRows& cells_;
  std::int32_t col_;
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

// Whether every key is a number other than NaN. Then the comparison is a strict weak order, for
// which every stable sort gives the one same result as the merge sort: the values in order, equal
// values in their current order.
bool AllOrderedNumbers(const std::vector<SortKey>& keys) {
  for (const SortKey& key : keys) {
    if (!key.isNumber || std::isnan(key.value)) return false;
  }
  return true;
}

// A double's order as an unsigned integer; -0 and 0 compare equal, so they get one key.
std::uint64_t OrderBits(double value, bool descending) {
  if (value == 0) value = 0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  constexpr std::uint64_t kSign = 1ull << 63;
  bits = (bits & kSign) != 0 ? ~bits : (bits | kSign);
  return descending ? ~bits : bits;
}

// Stable LSD radix sort of the keys by value, 16 bits of the order bits per pass; a pass in which
// every key has the same digit is skipped. The digits are taken afresh from the values, so the
// sort needs no memory beyond one scratch array of keys.
void RadixSortByValue(std::vector<SortKey>& keys, bool descending) {
  std::vector<SortKey> scratch(keys.size());
  std::vector<std::size_t> counts(1u << 16);
  auto digit = [descending](const SortKey& key, int shift) {
    return static_cast<std::size_t>((OrderBits(key.value, descending) >> shift) & 0xFFFF);
  };
  for (int shift = 0; shift < 64; shift += 16) {
    std::fill(counts.begin(), counts.end(), 0);
    for (const SortKey& key : keys) ++counts[digit(key, shift)];
    if (counts[digit(keys[0], shift)] == keys.size()) continue;
    std::size_t start = 0;
    for (std::size_t& c : counts) {
      const std::size_t n = c;
      c = start;
      start += n;
    }
    for (const SortKey& key : keys) scratch[counts[digit(key, shift)]++] = key;
    keys.swap(scratch);
  }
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
  for (std::size_t i = 0; i < visibleRows.size(); ++i) {
    PrefetchVisibleRow(cells, visibleRows, i);
    const std::int32_t row = visibleRows[i];
    SortKey key{0, row, false};
    key.isNumber = ReadCellNumber(CellText(cells, row, col), key.value);
    keys.push_back(key);
  }
  if (AllOrderedNumbers(keys)) {
    RadixSortByValue(keys, descending);
  } else {
    RowSorter(keys, cells, col, descending, localeCompare).Sort();
  }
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
