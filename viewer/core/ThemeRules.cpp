/*
 * Decides whether the dark colour set applies and, for either set, which settings key and default
 * a colour is read with.
 */
#include "viewer/core/ThemeRules.h"

#include <algorithm>

namespace quorin {

// Out-of-range modes snap to the nearest end: -3 gives light, 7 gives follow-host.
int ClampThemeMode(int mode) { return std::clamp(mode, kThemeLight, kThemeFollowHost); }

bool IsDarkActive(int themeMode, bool hostDark) {
  return themeMode == kThemeDark || (themeMode == kThemeFollowHost && hostDark);
}

std::u16string_view ColorKey(const settings::ColorSetting& color, bool dark) {
  return dark ? color.darkKey : color.key;
}

int ColorDefault(const settings::ColorSetting& color, bool dark) {
  return dark ? color.darkDefault : color.lightDefault;
}

}  // namespace quorin
