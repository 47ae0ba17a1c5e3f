// The context-menu commands (WM_COMMAND of the main window).
#pragma once

namespace quorin {

class TXmlViewer;

// Carries out command `id`; any other id does nothing.
void ExecuteViewerCommand(TXmlViewer& viewer, int id);

}  // namespace quorin
