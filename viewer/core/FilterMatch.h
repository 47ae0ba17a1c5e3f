// The filter language of the grid's column filters.
//
// A filter F applies to one cell text T; with c its first character and R the rest:
//   empty             every cell passes
//   =R                T equals R                       (F of two characters or more)
//   !R                T does not contain R
//   <R, >R            numerically when both read as numbers (a NaN fails), else ordinal order
//   anything else     T contains F (so '=', '!', '<', '>' alone are plain substrings)
// Unless case-sensitive, T and F are compared with ASCII letters folded to lower case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

bool MatchesFilter(std::u16string_view cellText, std::u16string_view filterText, bool caseSensitive);

// A filter prepared once for a whole pass: the operand folded and its number read up front, so
// testing a cell copies nothing. Matches gives exactly MatchesFilter's answer.
class CompiledFilter {
 public:
  CompiledFilter(std::u16string_view filterText, bool caseSensitive);

  bool IsEmpty() const { return op_ == Op::kNone; }
  bool Matches(std::u16string_view cellText) const;

 private:
  enum class Op : std::uint8_t { kNone, kEquals, kNotContains, kLess, kGreater, kContains };

  Op op_ = Op::kNone;
  bool fold_ = false;
  bool operandIsNumber_ = false;
  double operandValue_ = 0;
  std::u16string operand_;
};

using TCellRow = std::vector<std::u16string>;
using TCellRows = std::vector<TCellRow>;

// The model rows, in document order, whose cells pass every non-empty filter (filter i applies to
// column i). A row without a cell for a filtered column fails.
std::vector<std::int32_t> FilterRows(const TCellRows& cells,
                                     const std::vector<std::u16string>& filterTexts,
                                     bool caseSensitive);

}  // namespace quorin
