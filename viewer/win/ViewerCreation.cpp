#include "viewer/win/ViewerCreation.h"

#include <exception>
#include <memory>
#include <string>

#include "viewer/platform/AnsiCodePage.h"
#include "viewer/win/UserFeedback.h"
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

// The message is 8-bit text in the ANSI code page: joined with the prefix as such, then converted.
void LogDeclined(const char* message) noexcept {
  try {
    LogDebugLine(AnsiCodePageToUtf16(std::string("quorin: ") + message));
  } catch (...) {
    // Nothing more can be said; the file is declined all the same.
  }
}

}  // namespace

HWND CreateViewerWindow(HWND parent, const std::u16string& fileName, int showFlags) {
  try {
    auto viewer = std::make_unique<TXmlViewer>(parent, fileName, showFlags);
    // From here on the window owns the viewer and frees it at its WM_NCDESTROY.
    return viewer.release()->FMainWnd;
  } catch (const std::exception& error) {
    LogDeclined(error.what());
  } catch (...) {
    LogDeclined("Unknown error");
  }
  return nullptr;
}

}  // namespace quorin
