#include "viewer/platform/LocaleCompare.h"

#include <climits>

#include <windows.h>

namespace quorin {

int LocaleCompareStrings(std::u16string_view a, std::u16string_view b) {
  if (a.size() > static_cast<std::size_t>(INT_MAX) || b.size() > static_cast<std::size_t>(INT_MAX)) {
    return 0;
  }
  constexpr DWORD kFlags = NORM_IGNORECASE | SORT_DIGITSASNUMBERS | NORM_IGNOREWIDTH;  // 0x00020009
  // CompareStringEx rejects a null pointer even with a length of 0, so empty texts get a valid one.
  static const wchar_t kEmpty[1] = {0};
  const wchar_t* pa = a.empty() ? kEmpty : reinterpret_cast<const wchar_t*>(a.data());
  const wchar_t* pb = b.empty() ? kEmpty : reinterpret_cast<const wchar_t*>(b.data());
  return CompareStringEx(LOCALE_NAME_USER_DEFAULT, kFlags, pa, static_cast<int>(a.size()), pb,
                         static_cast<int>(b.size()), nullptr, nullptr, 0);
}

}  // namespace quorin
