// Saving the edited source text to the file, and the question before a viewer with unsaved
// changes closes.
#include <string>

#include "viewer/core/EditRules.h"
#include "viewer/win/UserFeedback.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/XmlFile.h"

namespace quorin {

namespace {

// Sets a flag for one scope and clears it on every way out.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~ScopedFlag() { flag_ = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& flag_;
};

}  // namespace

bool TXmlViewer::SaveFile() {
  EndCellEdit(true);
  if (FCellEditWnd != nullptr && IsWindow(FCellEditWnd)) return false;  // its value was refused
  if (!FModified) {
    SetEditStatus(std::u16string(kStatusNoChanges));
    return true;
  }
  if (!SaveTextToFile(FFileName, FSource, FEncodingInfo)) {
    SetEditStatus(std::u16string(kStatusSaveFailed));
    MessageBeepHook(MB_ICONERROR);
    return false;
  }
  FModified = false;  // FSource is now what the file holds
  SetEditStatus(std::u16string(kStatusSaved));
  return true;
}

bool TXmlViewer::CloseQuery() {
  // A close request that arrives while the question is open is refused.
  if (FInCloseQuery) return false;
  ScopedFlag inQuery(FInCloseQuery);

  EndCellEdit(true);
  if (FCellEditWnd != nullptr && IsWindow(FCellEditWnd)) return false;
  if (!FModified) return true;

  switch (ShowMessageBox(FMainWnd, CloseQuestionText(FFileName), MB_YESNO | MB_ICONWARNING)) {
    case IDYES:
      return SaveFile();  // a failed save keeps the viewer open
    case IDNO:
      return true;
    default:
      return false;  // the question could not be asked: nothing is dropped
  }
}

}  // namespace quorin
