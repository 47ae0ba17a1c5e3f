// Which colour set is in effect and which settings key holds each colour. The viewer reads colours
// from the settings through these rules; the keys and defaults are in plugin/SettingsKeys.h.
#pragma once

#include <string_view>

#include "plugin/SettingsKeys.h"

namespace quorin {

// Theme modes of the "dark-theme" setting and of the theme menu.
inline constexpr int kThemeLight = 0;
inline constexpr int kThemeDark = 1;
inline constexpr int kThemeFollowHost = 2;

// Show-flag bits the host sets for its dark mode and for dark native controls.
inline constexpr int kShowFlagHostDark = 0x80;
inline constexpr int kShowFlagHostDarkNative = 0x100;

int ClampThemeMode(int mode);
// Dark colours apply in dark mode, and when following a host that is dark.
bool IsDarkActive(int themeMode, bool hostDark);

// The key read for a colour (the "-dark" key in the dark set) and its default there.
std::u16string_view ColorKey(const settings::ColorSetting& color, bool dark);
int ColorDefault(const settings::ColorSetting& color, bool dark);

}  // namespace quorin
