// Saving and closing on real files: an edited text written back in the encoding and mark state
// the file was read in, a failed save that leaves the file alone, and the question before a viewer
// with unsaved changes closes (through the methods, WM_CLOSE and the host's close call).
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "plugin/EntryRoutines.h"
#include "tests/win/editing_support.h"

namespace quorin {
namespace {

using edittest::EditCell;
using edittest::EditingViewer;
using edittest::EditStatus;
using edittest::RecordedFeedback;

// An ASCII text as UTF-16 bytes.
std::string Utf16Bytes(const std::string& ascii, bool bigEndian) {
  // Each character becomes two bytes with a zero high byte, so only ASCII comes out right: 'r'
  // gives "\0r" big-endian and "r\0" little-endian. No byte order mark is added; callers prepend
  // "\xFF\xFE" themselves where the case needs one.
  std::string bytes;
  for (char c : ascii) {
    if (bigEndian) bytes += '\0';
    bytes += c;
    if (!bigEndian) bytes += '\0';
  }
  return bytes;
}

// Keeps everything before the last backslash, so "a\b\file.xml" gives "a\b". A path without a
// backslash makes rfind return npos, and substr(0, npos) then returns the whole path.
std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

// True if any entry in the folder has a name starting with "qrn". The save tests expect no such
// entry beside the file after a save, whether the save succeeds or fails.
bool AnyTemporaryFileIn(const std::wstring& folder) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW((folder + L"\\qrn*").c_str(), &found);
  // INVALID_HANDLE_VALUE covers both no match and a missing folder, and both count as no temporary
  // file. The search handle is closed only when one was opened.
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

// Each case edits the first row's first column from 1 to 9. The expected bytes differ from the
// input only in that digit: CRLF or LF line ends, the presence or absence of the mark, and the
// untouched non-ASCII value all survive the round trip.
TEST(Saving, WritesTheEncodingAndMarkTheFileWasReadIn) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string saved;
  } cases[] = {
      {"UTF-16LE with mark", "\xFF\xFE" + Utf16Bytes("<r>\r\n  <i a='1'/>\r\n  <i a='2'/>\r\n</r>", false),
       "\xFF\xFE" + Utf16Bytes("<r>\r\n  <i a='9'/>\r\n  <i a='2'/>\r\n</r>", false)},
      {"UTF-16BE without mark", Utf16Bytes("<r>\n <i a='1'/><i a='2'/></r>", true),
       Utf16Bytes("<r>\n <i a='9'/><i a='2'/></r>", true)},
      {"UTF-8 with mark", "\xEF\xBB\xBF<r><i a='1'/><i a='\xC3\xA9'/></r>",
       "\xEF\xBB\xBF<r><i a='9'/><i a='\xC3\xA9'/></r>"},
      {"ANSI", "<r><i a='1'/><i a='caf\xE9'/></r>", "<r><i a='9'/><i a='caf\xE9'/></r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedFeedback feedback;
    EditingViewer viewer(c.bytes);
    ASSERT_NE(viewer.get(), nullptr);
    TXmlViewer& v = *viewer;
    EditCell(v, 0, 0, u"9");
    EXPECT_TRUE(v.FModified);
    EXPECT_TRUE(v.SaveFile());
    EXPECT_EQ(viewer.FileBytes(), c.saved);
    // Checked after every save, so a temporary file left behind by any one encoding fails its own
    // case.
    EXPECT_FALSE(AnyTemporaryFileIn(FolderOf(viewer.Path())));
    EXPECT_TRUE(feedback.beeps.empty());
  }
}

// The file is deleted first, so if it exists again afterwards, the save wrote something even
// though nothing was modified.
TEST(Saving, NothingModifiedLeavesTheFileUntouched) {
  RecordedFeedback feedback;
  EditingViewer viewer("<r><i a='1'/><i a='2'/></r>", false);
  TXmlViewer& v = *viewer;
  DeleteFileW(viewer.Path().c_str());  // a save would bring it back
  EXPECT_TRUE(v.SaveFile());
  EXPECT_EQ(EditStatus(v), u" NO CHANGES");
  EXPECT_FALSE(test::FileExists(viewer.Path()));
}

// The ANSI file cannot hold the new value, so the save must fail without touching the disk. It
// returns false, shows SAVE FAILED, gives one MB_ICONERROR beep, keeps FModified set and leaves
// the original bytes and no temporary file.
TEST(Saving, AFailedSaveKeepsTheFileAndTheChanges) {
  RecordedFeedback feedback;
  const std::string bytes = "<r><i a='1'/><i a='caf\xE9'/></r>";  // read in the ANSI code page
  EditingViewer viewer(bytes);
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FEncodingInfo.Encoding, u"ANSI");
  EditCell(v, 0, 0, u"\u4E2D");  // not in a Western code page
  ASSERT_TRUE(v.FModified);
  EXPECT_FALSE(v.SaveFile());
  EXPECT_EQ(EditStatus(v), u" SAVE FAILED");
  EXPECT_EQ(feedback.beeps, (std::vector<UINT>{MB_ICONERROR}));
  EXPECT_TRUE(v.FModified);
  EXPECT_EQ(viewer.FileBytes(), bytes);
  EXPECT_FALSE(AnyTemporaryFileIn(FolderOf(viewer.Path())));

  // Asked on closing: Yes tries to save, fails, and the viewer stays.
  feedback.answers = {IDYES};
  // Yes leads to a save that fails, so CloseQuery returns false. Exactly one question is recorded,
  // and the file still holds its original bytes.
  EXPECT_FALSE(v.CloseQuery());
  EXPECT_EQ(feedback.questions.size(), 1u);
  EXPECT_EQ(viewer.FileBytes(), bytes);
}

// An answer of 0, neither Yes nor No, keeps the viewer open and writes nothing. Yes closes and
// saves, and No closes without saving.
TEST(Closing, TheQuestionAndItsAnswers) {
  struct Case {
    int answer;
    bool closes;
    bool saved;
  } cases[] = {{IDYES, true, true}, {IDNO, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    RecordedFeedback feedback;
    EditingViewer viewer("<r><i a='1'/><i a='2'/></r>");
    TXmlViewer& v = *viewer;
    EXPECT_TRUE(v.CloseQuery());  // nothing modified: no question
    EXPECT_TRUE(feedback.questions.empty());

    // The edit is on row 1, so a saved file shows a='3' in the second element only.
    EditCell(v, 1, 0, u"3");
    feedback.answers = {c.answer};
    EXPECT_EQ(v.CloseQuery(), c.closes);
    ASSERT_EQ(feedback.questions.size(), 1u);
    EXPECT_EQ(feedback.questions[0].owner, v.FMainWnd);
    EXPECT_EQ(feedback.questions[0].text, u"Save changes to \"file.xml\" before closing?");
    EXPECT_EQ(feedback.questions[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    EXPECT_EQ(viewer.FileBytes(), c.saved ? "<r><i a='1'/><i a='3'/></r>" : "<r><i a='1'/><i a='2'/></r>");
    // The flag that makes a nested close request fail is cleared once CloseQuery returns, whatever
    // the answer was.
    EXPECT_FALSE(v.FInCloseQuery);
  }
}

// The value typed into the open editor has not been committed yet. CloseQuery commits it before
// asking, so the Yes save writes a='5' and the editor is gone.
TEST(Closing, AnOpenEditorIsCommittedFirst) {
  RecordedFeedback feedback;
  EditingViewer viewer("<r><i a='1'/><i a='2'/></r>");
  TXmlViewer& v = *viewer;
  v.BeginCellEdit(0, 0);
  ASSERT_NE(v.FCellEditWnd, nullptr);
  SetWindowTextW(v.FCellEditWnd, L"5");
  feedback.answers = {IDYES};
  EXPECT_TRUE(v.CloseQuery());
  EXPECT_EQ(v.FCellEditWnd, nullptr);
  EXPECT_EQ(viewer.FileBytes(), "<r><i a='5'/><i a='2'/></r>");
}

TEST(Closing, ARequestWhileTheQuestionIsOpenIsRefused) {
  RecordedFeedback feedback;
  EditingViewer viewer("<r><i a='1'/><i a='2'/></r>");
  TXmlViewer& v = *viewer;
  EditCell(v, 0, 0, u"7");
  bool nested = true;
  // While the question is open, the message box itself asks to close again. That inner request
  // returns false, and the outer one, answered No, returns true.
  CurrentUserFeedback().messageBox = [&](HWND, const std::u16string&, UINT) {
    nested = v.CloseQuery();
    return IDNO;
  };
  EXPECT_TRUE(v.CloseQuery());
  EXPECT_FALSE(nested);
}

// The same answers are tested through WM_CLOSE and through CloseViewerWindow. An answer of 0
// leaves the window alive and returns 0 from WM_CLOSE; No or Yes then destroys it, and only Yes
// writes the 8.
TEST(Closing, WmCloseAndTheHostsCloseCallAsk) {
  RecordedFeedback feedback;
  {
    EditingViewer viewer("<r><i a='1'/><i a='2'/></r>");
    const HWND wnd = viewer.Window();
    EditCell(*viewer, 0, 0, u"7");
    feedback.answers = {0};
    EXPECT_EQ(SendMessageW(wnd, WM_CLOSE, 0, 0), 0);
    EXPECT_TRUE(IsWindow(wnd));
    feedback.answers = {IDNO};
    SendMessageW(wnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(viewer.FileBytes(), "<r><i a='1'/><i a='2'/></r>");
  }
  {
    EditingViewer viewer("<r><i a='1'/><i a='2'/></r>");
    const HWND wnd = viewer.Window();
    EditCell(*viewer, 0, 0, u"8");
    feedback.answers = {0};
    CloseViewerWindow(wnd);
    EXPECT_TRUE(IsWindow(wnd));
    feedback.answers = {IDYES};
    CloseViewerWindow(wnd);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_EQ(viewer.FileBytes(), "<r><i a='8'/><i a='2'/></r>");
  }
}

TEST(Closing, AFailureWhileAskingKeepsTheViewerOpen) {
  // Memory running out while the question is put, say: the changes are not dropped unasked.
  RecordedFeedback feedback;
  EditingViewer viewer("<r><i a='1'/><i a='2'/></r>");
  const HWND wnd = viewer.Window();
  EditCell(*viewer, 0, 0, u"7");
  ASSERT_TRUE(viewer->FModified);
  // A message box that throws stands for any failure while asking. WM_CLOSE still returns 0, the
  // window stays, the changes stay marked and the in-question flag is cleared, so the next request
  // can ask again.
  CurrentUserFeedback().messageBox = [](HWND, const std::u16string&, UINT) -> int { throw std::bad_alloc(); };
  EXPECT_EQ(SendMessageW(wnd, WM_CLOSE, 0, 0), 0);
  ASSERT_TRUE(IsWindow(wnd));
  EXPECT_TRUE(viewer->FModified);
  EXPECT_FALSE(viewer->FInCloseQuery);

  // Once the question can be asked, it is.
  CurrentUserFeedback().messageBox = [](HWND, const std::u16string&, UINT) { return IDNO; };
  SendMessageW(wnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(wnd));
  EXPECT_EQ(viewer.FileBytes(), "<r><i a='1'/><i a='2'/></r>");
}

TEST(Closing, DestroyingTheWindowWithAnOpenEditorAsksNothingAndWritesNothing) {
  // The host may destroy its window without asking first; an editor, accepted or refused, goes
  // with it and the file stays as it was.
  const std::string bytes = "<r><i a='1'><c><![CDATA[x]]></c></i><i a='2'><c><![CDATA[y]]></c></i></r>";
  struct Case {
    int col;
    const wchar_t* typed;
  } cases[] = {{0, L"5"}, {1, L"]]>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.col);
    RecordedFeedback feedback;
    EditingViewer viewer(bytes);
    TXmlViewer& v = *viewer;
    ASSERT_EQ(v.FViewMode, u"TABLE");
    const HWND wnd = viewer.Window();
    v.BeginCellEdit(0, c.col);
    ASSERT_NE(v.FCellEditWnd, nullptr);
    SetWindowTextW(v.FCellEditWnd, c.typed);
    DestroyWindow(wnd);
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_TRUE(feedback.questions.empty());
    EXPECT_EQ(viewer.FileBytes(), bytes);
  }
}

}  // namespace
}  // namespace quorin
