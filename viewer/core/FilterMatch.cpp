/*
 * Compiles a filter string once into an operator and operand, lower-cased by ASCII folding when
 * the match ignores case, then tests cells against it. FilterRows compiles each non-empty column
 * filter once and keeps the model row indices whose cells pass all of them, fetching rows ahead of
 * the scan. MatchesFilter compiles anew on every call.
 */
#include "viewer/core/FilterMatch.h"

#include <algorithm>
#include <cmath>

#include "viewer/core/CellPrefetch.h"
#include "viewer/core/FilterNumber.h"
#include "viewer/core/GridText.h"

namespace quorin {
namespace {

// Ordinal order of `text` (folded when asked) against an operand that is folded already.
int OrdinalCompareFolded(std::u16string_view text, std::u16string_view operand, bool fold) {
  // Only the cell text needs folding here, since the operand was folded when compiled.
  if (!fold) return OrdinalCompare(text, operand);
  const std::size_t n = std::min(text.size(), operand.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t a = AsciiLower(text[i]);
    if (a != operand[i]) return a < operand[i] ? -1 : 1;
  }
  if (text.size() == operand.size()) return 0;
  // A proper prefix sorts first: "ab" comes before "abc".
  return text.size() < operand.size() ? -1 : 1;
}

}  // namespace

CompiledFilter::CompiledFilter(std::u16string_view filterText, bool caseSensitive)
    : fold_(!caseSensitive) {
  if (filterText.empty()) return;
  std::u16string f = fold_ ? AsciiLowerCopy(filterText) : std::u16string(filterText);
  // A single-character filter such as "=" or ">" has no operand, so it becomes a contains-filter
  // for that character.
  if (f.size() >= 2) {
    switch (f[0]) {
      case u'=': op_ = Op::kEquals; break;
      case u'!': op_ = Op::kNotContains; break;
      case u'<': op_ = Op::kLess; break;
      case u'>': op_ = Op::kGreater; break;
      default: break;
    }
  }
  // Any other first character belongs to the operand, which is the whole filter text.
  if (op_ == Op::kNone) {
    op_ = Op::kContains;
    operand_ = std::move(f);
    return;
  }
  operand_ = f.substr(1);
  if (op_ == Op::kLess || op_ == Op::kGreater) {
    // When the operand reads as no number, < and > fall back to ordinal order: "<b" matches
    // "apple".
    operandIsNumber_ = ReadCellNumber(operand_, operandValue_);
  }
}

bool CompiledFilter::Matches(std::u16string_view cellText) const {
  switch (op_) {
    case Op::kNone:
      return true;
    case Op::kEquals:
      // Equal length is required for an order of 0 anyway, so the size test rejects cheaply first.
      return cellText.size() == operand_.size() &&
             OrdinalCompareFolded(cellText, operand_, fold_) == 0;
    case Op::kNotContains:
      return !ContainsFolded(cellText, operand_, fold_);
    case Op::kContains:
      return ContainsFolded(cellText, operand_, fold_);
    case Op::kLess:
    case Op::kGreater: {
      double cellValue = 0;
      // Folding changes no number (only the letters of e, inf and nan), so the cell is read raw.
      if (operandIsNumber_ && ReadCellNumber(cellText, cellValue)) {
        // A NaN cell or operand matches neither "<" nor ">".
        if (std::isnan(cellValue) || std::isnan(operandValue_)) return false;
        return op_ == Op::kLess ? cellValue < operandValue_ : cellValue > operandValue_;
      }
      // A numeric operand against a non-numeric cell also falls back to ordinal order: "<5"
      // compares "abc" with "5" as text.
      const int order = OrdinalCompareFolded(cellText, operand_, fold_);
      return op_ == Op::kLess ? order < 0 : order > 0;
    }
  }
  // Reached only for an operator value outside the listed enumerators.
  return false;
}

bool MatchesFilter(std::u16string_view cellText, std::u16string_view filterText, bool caseSensitive) {
  return CompiledFilter(filterText, caseSensitive).Matches(cellText);
}

std::vector<std::int32_t> FilterRows(const TCellRows& cells,
                                     const std::vector<std::u16string>& filterTexts,
                                     bool caseSensitive) {
  struct ActiveFilter {
    std::size_t column;
    CompiledFilter filter;
  };
  std::vector<ActiveFilter> active;
  for (std::size_t i = 0; i < filterTexts.size(); ++i) {
    // Empty filter texts are skipped, each kept filter remembering its column index.
    if (!filterTexts[i].empty()) active.push_back({i, CompiledFilter(filterTexts[i], caseSensitive)});
  }
  std::vector<std::int32_t> rows;
  rows.reserve(cells.size());
  for (std::size_t r = 0; r < cells.size(); ++r) {
    // With no active filter no cell is read, so no fetching is done and every row simply passes.
    if (!active.empty() && r + kCellPrefetchDistance < cells.size()) {
      PrefetchCells(cells[r + kCellPrefetchDistance]);
    }
    const TCellRow& row = cells[r];
    bool passes = true;
    for (const ActiveFilter& f : active) {
      // A row too short for a filtered column fails, even under a "!x" filter that empty text
      // would pass.
      if (f.column >= row.size() || !f.filter.Matches(row[f.column])) {
        passes = false;
        break;
      }
    }
    // Rows are appended in ascending model order.
    if (passes) rows.push_back(static_cast<std::int32_t>(r));
  }
  return rows;
}

}  // namespace quorin
