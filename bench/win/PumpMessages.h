// Handles every message waiting in this thread's queue, so that what a timed step posted (a paint,
// a resize) is part of its time.
#pragma once

#include <windows.h>

namespace quorin {

inline void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace quorin
