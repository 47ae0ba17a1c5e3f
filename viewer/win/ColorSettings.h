// Reading a colour from the settings: the "-dark" key with the dark default when the dark set is in
// effect, the plain key with the light default otherwise. Read at every call (nothing is cached).
#pragma once

#include <windows.h>

#include "plugin/SettingsKeys.h"

namespace quorin {

COLORREF ReadColorSetting(const settings::ColorSetting& color, bool dark);

}  // namespace quorin
