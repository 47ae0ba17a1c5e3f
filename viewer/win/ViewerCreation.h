// The entry routine behind ListLoadW: one viewer window for one file.
#pragma once

#include <string>

#include <windows.h>

namespace quorin {

// Constructs a viewer in ParentWin and returns its main window, which from then on owns the viewer.
// When the file cannot be shown, writes "quorin: " and the reason to the debugger output and
// returns 0 (the host then declines the file).
HWND CreateViewerWindow(HWND parent, const std::u16string& fileName, int showFlags);

// When the DLL is unloaded: a class left behind would outlive its window procedure and make the
// next registration from a reloaded DLL fail.
void UnregisterViewerClass();

}  // namespace quorin
