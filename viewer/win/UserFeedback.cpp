#include "viewer/win/UserFeedback.h"

#include "viewer/win/WideString.h"

namespace quorin {
namespace {

UserFeedback SystemFeedback() {
  UserFeedback f;
  f.askYesNo = [](HWND owner, const std::u16string& text) {
    return MessageBoxW(owner, AsWide(text), L"quorin", MB_YESNO | MB_ICONQUESTION) == IDYES;
  };
  f.beep = [](UINT type) { MessageBeep(type); };
  f.logDebugLine = [](const std::u16string& text) { OutputDebugStringW(AsWide(text)); };
  return f;
}

}  // namespace

UserFeedback& CurrentUserFeedback() {
  static UserFeedback feedback = SystemFeedback();
  return feedback;
}

void ResetUserFeedback() { CurrentUserFeedback() = SystemFeedback(); }

bool ShowYesNoQuestion(HWND owner, const std::u16string& text) {
  return CurrentUserFeedback().askYesNo(owner, text);
}

void MessageBeepHook(UINT type) { CurrentUserFeedback().beep(type); }

void LogDebugLine(const std::u16string& text) { CurrentUserFeedback().logDebugLine(text); }

}  // namespace quorin
