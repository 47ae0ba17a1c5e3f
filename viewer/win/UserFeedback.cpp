/*
 * Builds the message box, beep and debugger functions once, keeps them in one function-local
 * static, and sends each wrapper below through it; tests replace members of that shared set and
 * ResetUserFeedback puts the system functions back.
 */
#include "viewer/win/UserFeedback.h"

#include "viewer/win/WideString.h"

namespace quorin {
namespace {

UserFeedback SystemFeedback() {
  UserFeedback f;
  f.askYesNo = [](HWND owner, const std::u16string& text) {
    return MessageBoxW(owner, AsWide(text), L"quorin", MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  f.messageBox = [](HWND owner, const std::u16string& text, UINT flags) {
    return MessageBoxW(owner, AsWide(text), L"quorin", flags);
  };
  f.beep = [](UINT type) { MessageBeep(type); };
  f.logDebugLine = [](const std::u16string& text) { OutputDebugStringW(AsWide(text)); };
  return f;
}

}  // namespace

UserFeedback& CurrentUserFeedback() {
  // Built on the first call only, so a replaced member stays in effect until reset.
  static UserFeedback feedback = SystemFeedback();
  return feedback;
}

// Assigns a fresh system set over the shared one, restoring all four members together.
void ResetUserFeedback() { CurrentUserFeedback() = SystemFeedback(); }

bool ShowYesNoQuestion(HWND owner, const std::u16string& text) {
  return CurrentUserFeedback().askYesNo(owner, text);
}

int ShowMessageBox(HWND owner, const std::u16string& text, UINT flags) {
  return CurrentUserFeedback().messageBox(owner, text, flags);
}

void MessageBeepHook(UINT type) { CurrentUserFeedback().beep(type); }

void LogDebugLine(const std::u16string& text) { CurrentUserFeedback().logDebugLine(text); }

}  // namespace quorin
