// Formatted console output through the handle itself: the C runtime's buffer is not always flushed
// under Wine.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace quorin {

inline void Print(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  if (length <= 0) return;
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(std::min<int>(length, sizeof(text) - 1)),
            &written, nullptr);
}

}  // namespace quorin
