// Text in the ANSI code page at the host interface (file names, search texts, the default INI path).
#pragma once

#include <string_view>

#include "viewer/platform/AnsiCodePage.h"

namespace quorin {

// A NUL-terminated 8-bit text, null counting as empty.
inline std::string_view AnsiView(const char* s) { return s ? std::string_view(s) : std::string_view(); }

}  // namespace quorin
