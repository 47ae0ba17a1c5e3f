// Reading a number from a cell or filter text, shared by the column filters and the sort, so that
// both always agree on what is a number.
#pragma once

#include <string_view>

namespace quorin {

// A text is a number when, with the characters up to U+0020 removed at both ends, it is at most
// 255 characters of: an optional sign directly followed by digits with an optional '.' and digits
// (at least one digit in all) and an optional exponent (e or E, optional sign, digits); or an
// optional sign and inf or nan in any case. '.' is the separator whatever the locale, so '1,5' is
// no number. A code unit outside ASCII never belongs to a number: the texts are compared as the
// ANSI code page holds them, and no character outside ASCII has an exact ASCII counterpart there.
// Values beyond the range of a double read as infinity (or zero, with the sign).
bool ReadCellNumber(std::u16string_view text, double& value);

}  // namespace quorin
