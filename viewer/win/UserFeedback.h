// The viewer's few ways of speaking to the user and the debugger: a Yes/No question, a beep and the
// debugger line. Each goes through one replaceable function so tests can answer and observe them.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

namespace quorin {

struct UserFeedback {
  // Asks with a Yes/No message box captioned "quorin"; true for Yes.
  std::function<bool(HWND owner, const std::u16string& text)> askYesNo;
  // MessageBoxW(owner, text, "quorin", flags): the button chosen (IDYES, IDNO, ...), or 0 when the
  // box could not be shown.
  std::function<int(HWND owner, const std::u16string& text, UINT flags)> messageBox;
  // MessageBeep(type).
  std::function<void(UINT type)> beep;
  // OutputDebugStringW(text).
  std::function<void(const std::u16string& text)> logDebugLine;
};

// The functions in effect; tests replace members and restore them with ResetUserFeedback.
UserFeedback& CurrentUserFeedback();
void ResetUserFeedback();

bool ShowYesNoQuestion(HWND owner, const std::u16string& text);
int ShowMessageBox(HWND owner, const std::u16string& text, UINT flags);
void MessageBeepHook(UINT type);
void LogDebugLine(const std::u16string& text);

}  // namespace quorin
