// The Text tab: the selected node's text in the rich edit, syntax colours on the lines in view
// (deferred by timer 2 after scrolling and sizing), and "Locate", which carries the caret back to
// the tree.
#include <richedit.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "plugin/Settings.h"
#include "viewer/win/FlagGuard.h"
#include "viewer/core/NodeHelpers.h"
#include "viewer/core/TextColoring.h"
#include "viewer/core/TextColoringSource.h"
#include "viewer/win/ColorSettings.h"
#include "viewer/win/UserFeedback.h"
#include "viewer/win/Viewer.h"
#include "viewer/win/WideString.h"
#include "xmlsource/XmlDisplay.h"

namespace quorin {

namespace {

constexpr UINT kColorizeDelayMs = 40;

void ApplyCharFormat(HWND wnd, WPARAM scope, COLORREF color, bool bold) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof(format);
  // Neither bold nor the automatic colour unless asked: the colour given is the one shown.
  format.dwMask = CFM_COLOR | CFM_BOLD;
  format.dwEffects = bold ? CFE_BOLD : 0;
  format.crTextColor = color;
  SendMessageW(wnd, EM_SETCHARFORMAT, scope, reinterpret_cast<LPARAM>(&format));
}

void SelectRange(HWND wnd, LONG start, LONG end) {
  SendMessageW(wnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

const settings::ColorSetting& ColorOfKind(TXmlSyntaxKind kind) {
  switch (kind) {
    case TXmlSyntaxKind::skTag: return settings::kXmlTagColor;
    case TXmlSyntaxKind::skString: return settings::kXmlStringColor;
    case TXmlSyntaxKind::skValue: return settings::kXmlValueColor;
    case TXmlSyntaxKind::skCData: return settings::kXmlCDataColor;
    case TXmlSyntaxKind::skComment: return settings::kXmlCommentColor;
  }
  return settings::kXmlTextColor;
}

// The formats of one colouring: each colour key, and "font-use-bold", is read from the settings at
// most once, when the first run that needs it comes, so that a colouring reads the settings as they
// stand when it starts without reading them again for every run.
class RunFormats {
 public:
  explicit RunFormats(bool dark) : dark_(dark) {}

  COLORREF ColorOf(TXmlSyntaxKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= colors_.size()) return ReadColorSetting(ColorOfKind(kind), dark_);
    std::optional<COLORREF>& color = colors_[index];
    if (!color) color = ReadColorSetting(ColorOfKind(kind), dark_);
    return *color;
  }

  bool BoldOf(TXmlSyntaxKind kind) {
    if (kind != TXmlSyntaxKind::skTag) return false;
    if (!boldTags_) boldTags_ = ReadSetting(settings::kFontUseBold) != 0;
    return *boldTags_;
  }

 private:
  bool dark_;
  std::array<std::optional<COLORREF>, 5> colors_;  // by syntax kind
  std::optional<bool> boldTags_;
};

// The rich edit does not redraw while this lives; afterwards it redraws whole, background included.
class RedrawSuspended {
 public:
  explicit RedrawSuspended(HWND wnd) : wnd_(wnd) { SendMessageW(wnd_, WM_SETREDRAW, FALSE, 0); }
  ~RedrawSuspended() {
    SendMessageW(wnd_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(wnd_, nullptr, TRUE);
  }
  RedrawSuspended(const RedrawSuspended&) = delete;
  RedrawSuspended& operator=(const RedrawSuspended&) = delete;

 private:
  HWND wnd_;
};

// The number of lines the rich edit's client area holds in the viewer's font, rounded up.
int VisibleLineCount(HWND wnd, HFONT font) {
  RECT client{};
  GetClientRect(wnd, &client);
  const int height = client.bottom - client.top;
  int lineHeight = 0;
  if (HDC dc = GetDC(wnd)) {
    const HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) lineHeight = metrics.tmHeight;
    if (previous != nullptr) SelectObject(dc, previous);
    ReleaseDC(wnd, dc);
  }
  if (lineHeight <= 0) return 1;
  return height <= 0 ? 0 : (height + lineHeight - 1) / lineHeight;
}

// The rich edit's selected text. The copy is bounded by the buffer given, so a selection that
// comes out longer than its positions (line ends) is cut rather than overrunning the buffer.
std::u16string SelectedText(HWND wnd, LONG start, LONG end) {
  std::vector<wchar_t> buffer(static_cast<std::size_t>(end - start) + 1, L'\0');
  GETTEXTEX request{};
  request.cb = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  request.flags = GT_SELECTION;
  request.codepage = 1200;  // UTF-16
  const LRESULT copied =
      SendMessageW(wnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request), reinterpret_cast<LPARAM>(buffer.data()));
  const std::size_t length = std::min(static_cast<std::size_t>(copied > 0 ? copied : 0), buffer.size() - 1);
  return FromWide(buffer.data(), length);
}

HTREEITEM TreeItem(HWND treeWnd, WPARAM relation) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(treeWnd, TVM_GETNEXTITEM, relation, 0));
}

// Reveals the node and then builds the table and the text once, for the item selected at the end,
// as the tree's selection notification would: with the notifications left on, every ancestor
// selected on the way would build its whole table and refresh the Text tab.
void RevealWithOneBuild(TXmlViewer& viewer, xml::Node* node) {
  const HTREEITEM before = TreeItem(viewer.FTreeWnd, TVGN_CARET);
  {
    FlagGuard ignore(viewer.FIgnoreTreeSelChange);
    viewer.RevealNode(node);
  }
  // The reveal selects the document's item first and each item below it in turn, so it leaves the
  // selection untouched only when it selects the document's item, already selected, and no other.
  const HTREEITEM documentItem = TreeItem(viewer.FTreeWnd, TVGN_ROOT);
  const HTREEITEM after = TreeItem(viewer.FTreeWnd, TVGN_CARET);
  if (before == documentItem && after == documentItem) return;
  viewer.EndCellEdit(true);  // an open cell edit is committed before the new table
  viewer.RebuildTableForSelection();
}

}  // namespace

void TXmlViewer::EnsureSourceSpans() {
  if (FSpansValid) return;
  FSyntaxSpans.clear();
  FNodeSpans.clear();
  BuildSourceSpans(FSource, FDoc.get(), FSyntaxSpans, FNodeSpans);
  FSpansValid = true;
}

bool TXmlViewer::FindNodeSourceRange(xml::Node* node, int& startPos, int& endPos) {
  EnsureSourceSpans();
  return FindNodeRangeInSpans(FNodeSpans, node, startPos, endPos);
}

int TXmlViewer::DisplayToSourceOffset(int displayPos) {
  return MapDisplayToSource(FDisplayToSource, FDisplayFrom, displayPos);
}

void TXmlViewer::ShowSourceText(xml::Node* node) {
  FTextStale = false;
  FDisplayFrom = 0;
  FDisplayMapValid = false;
  FDisplayToSource.clear();
  FSourceToDisplay.clear();

  // Only the node's own stretch of source comes with maps, and so with colours and locating.
  std::u16string text;
  int start = 0;
  int end = 0;
  if (node == nullptr) {
    // the empty text
  } else if (FFormatText && FindNodeSourceRange(node, start, end)) {
    FDisplayFrom = start;
    FDisplayMapValid = true;
    BuildDisplayText(FSource, start, end, text, FDisplayToSource, FSourceToDisplay);
  } else if (FFormatText) {
    text = GetNodeOuterXml(node);
  } else {
    text = GetNodeTextValue(node);
  }
  if (FTextWnd == nullptr) return;

  {
    RedrawSuspended redraw(FTextWnd);
    ApplyCharFormat(FTextWnd, SCF_DEFAULT, ReadColorSetting(settings::kXmlTextColor, FDarkActive), false);
    // The control's text limit (32767 characters at first) would cut a large node short.
    const auto needed = static_cast<LPARAM>(std::min<std::size_t>(text.size() + 1, 0x7FFFFFFE));
    if (SendMessageW(FTextWnd, EM_GETLIMITTEXT, 0, 0) < needed) SendMessageW(FTextWnd, EM_EXLIMITTEXT, 0, needed);
    SetWindowTextW(FTextWnd, AsWide(text));
    SelectRange(FTextWnd, 0, 0);
  }
  if (IsWindowVisible(FTextWnd)) ColorizeVisibleText();
}

void TXmlViewer::ColorizeVisibleText() {
  if (!FFormatText || !FDisplayMapValid || FSourceToDisplay.empty() || FTextWnd == nullptr) return;
  if (FTabWnd == nullptr || SendMessageW(FTabWnd, TCM_GETCURSEL, 0, 0) != 1) return;

  const auto firstLine = static_cast<int>(SendMessageW(FTextWnd, EM_GETFIRSTVISIBLELINE, 0, 0));
  const int dispStart = std::max(0, static_cast<int>(SendMessageW(FTextWnd, EM_LINEINDEX, firstLine, 0)));
  const int lines = VisibleLineCount(FTextWnd, FFont.get());
  int dispEnd = static_cast<int>(SendMessageW(FTextWnd, EM_LINEINDEX, firstLine + lines, 0));
  if (dispEnd < 0) dispEnd = GetWindowTextLengthW(FTextWnd);
  if (dispStart >= dispEnd) return;

  const std::vector<TColorRun> runs =
      BuildColorRuns(FSyntaxSpans, TDisplaySlice{FDisplayToSource, FSourceToDisplay, FDisplayFrom}, dispStart, dispEnd);

  CHARRANGE selection{};
  SendMessageW(FTextWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  POINT scroll{};
  SendMessageW(FTextWnd, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
  {
    RedrawSuspended redraw(FTextWnd);
    // The range in view starts over in the default format; formats outside it stay as they are.
    SelectRange(FTextWnd, dispStart, dispEnd);
    ApplyCharFormat(FTextWnd, SCF_SELECTION, ReadColorSetting(settings::kXmlTextColor, FDarkActive), false);
    // Read at every colouring, so an edited settings file shows at the next one.
    RunFormats formats(FDarkActive);
    for (const TColorRun& run : runs) {
      SelectRange(FTextWnd, run.DispStart, run.DispEnd);
      ApplyCharFormat(FTextWnd, SCF_SELECTION, formats.ColorOf(run.Kind), formats.BoldOf(run.Kind));
    }
    SelectRange(FTextWnd, selection.cpMin, selection.cpMax);
    SendMessageW(FTextWnd, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
  }
  // Selecting the spans and restoring the scroll position can make the rich edit report a scroll,
  // which would start the timer and colour again and again; the view is coloured as it stands.
  if (FMainWnd != nullptr) KillTimer(FMainWnd, kColorizeTimerId);
}

void TXmlViewer::StartColorizeTimer() {
  if (FMainWnd == nullptr) return;
  // Each scroll or resize postpones the colouring: it runs once, 40 ms after the last one.
  KillTimer(FMainWnd, kColorizeTimerId);
  SetTimer(FMainWnd, kColorizeTimerId, kColorizeDelayMs, nullptr);
}

void TXmlViewer::LocateInTree() {
  if (FTextWnd == nullptr) return;
  CHARRANGE selection{};
  SendMessageW(FTextWnd, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));

  if (FFormatText && FDisplayMapValid) {
    xml::Node* node = NodeAtSourcePos(FNodeSpans, DisplayToSourceOffset(selection.cpMin));
    if (node != nullptr) {
      {
        FlagGuard ignore(FIgnoreTreeSelChange);
        RevealNode(node);
      }
      RebuildTableForSelection();
      return;
    }
  }

  // Without a map: the text is searched in the serialised tree nodes, the last created first.
  if (selection.cpMax > selection.cpMin) {
    const std::u16string selected = SelectedText(FTextWnd, selection.cpMin, selection.cpMax);
    const int index = FindLastNodeContaining(FTreeNodes, FTreeNodeCount, selected);
    if (index >= 0) {
      RevealWithOneBuild(*this, FTreeNodes[static_cast<std::size_t>(index)]);
      return;
    }
  }
  MessageBeepHook(MB_ICONWARNING);
}

}  // namespace quorin
