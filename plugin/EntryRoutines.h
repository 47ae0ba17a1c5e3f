// The routines behind the exports that close, search and reconfigure a viewer.
#pragma once

#include <string>

#include <windows.h>

namespace quorin {

// Asks the viewer whether it may close and destroys the window if so.
void CloseViewerWindow(HWND wnd);
// 0 when the text was found and selected; 1 when not, or when the window has no viewer.
int SearchViewerText(HWND wnd, const std::u16string& searchString, int searchParameter);
// Only command 2 (new parameters: the show flags) is acted on. Always 0.
int SendViewerCommand(HWND wnd, int command, int parameter);

}  // namespace quorin
