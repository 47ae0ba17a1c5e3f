// The user's locale order of two texts, for sorting grid columns.
#pragma once

#include <string_view>

namespace quorin {

// Compares in the user's default locale, ignoring case and width, with runs of digits compared as
// numbers. The answer is CompareStringEx's: 1 less, 2 equal, 3 greater; 0 when the comparison failed.
int LocaleCompareStrings(std::u16string_view a, std::u16string_view b);

using LocaleCompareFunction = int (*)(std::u16string_view a, std::u16string_view b);

}  // namespace quorin
