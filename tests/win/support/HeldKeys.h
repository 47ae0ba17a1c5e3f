// Ctrl and Shift as this thread's GetKeyState reports them while a HeldKeys lives: the keys a test
// "holds" while it sends a key-down message.
#pragma once

#include <windows.h>

namespace quorin::test {

class HeldKeys {
 public:
  explicit HeldKeys(bool ctrl, bool shift = false) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256];
};

}  // namespace quorin::test
