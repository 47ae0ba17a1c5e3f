// The Text tab on the real rich edit: the selected node's stretch of source re-indented or its
// plain forms, the colours of the lines in view and their deferred recolouring after a scroll, and
// "Locate" back into the tree, through the map or through the text search.
#include <gtest/gtest.h>

#include <richedit.h>

#include <string>
#include <vector>

#include "tests/win/editing_support.h"
#include "viewer/win/Commands.h"

namespace quorin {
namespace {

using edittest::EditingViewer;
using edittest::Narrow;
using edittest::RecordedFeedback;
using edittest::ShowNode;

// LF line ends, a declaration, a comment and both quote characters.
const char kDoc[] =
    "<?xml version=\"1.0\"?>\n"
    "<r>\n"
    "  <a x=\"1\">t</a>\n"
    "  <!--c-->\n"
    "  <b y='2'/>\n"
    "</r>\n";

// The whole document as the Text tab lays it out; the rich edit keeps a line break as one CR.
const char16_t kDocShown[] =
    u"<?xml version=\"1.0\"?>\r"
    u"<r>\r"
    u"  <a x=\"1\">t</a>\r"
    u"  <!--c-->\r"
    u"  <b y='2'/>\r"
    u"</r>";

// The rich edit's text with its own positions: one CR per line break.
std::u16string RichText(HWND wnd) {
  GETTEXTLENGTHEX lengthRequest{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const auto length =
      static_cast<int>(SendMessageW(wnd, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthRequest), 0));
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  GETTEXTEX request{};
  request.cb = static_cast<DWORD>(text.size() * sizeof(char16_t));
  request.flags = GT_DEFAULT;
  request.codepage = 1200;
  const auto copied = SendMessageW(wnd, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

struct CharLook {
  COLORREF color;
  bool bold;
};

// The colour and boldness of the character at `pos` (the selection moves there).
CharLook LookAt(HWND wnd, int pos) {
  SendMessageW(wnd, EM_SETSEL, static_cast<WPARAM>(pos), static_cast<LPARAM>(pos + 1));
  CHARFORMAT2W format{};
  format.cbSize = sizeof(format);
  SendMessageW(wnd, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return {format.crTextColor, (format.dwEffects & CFE_BOLD) != 0};
}

// The position of `needle` in the rich edit's text, failing the test when it is not there.
int PosOf(HWND wnd, std::u16string_view needle, std::size_t from = 0) {
  const std::size_t at = RichText(wnd).find(needle, from);
  EXPECT_NE(at, std::u16string::npos) << Narrow(needle);
  return at == std::u16string::npos ? 0 : static_cast<int>(at);
}

// Selects the tab and lets the main window handle the change, as a click on it does.
void SelectTab(TXmlViewer& v, int tab) {
  SendMessageW(v.FTabWnd, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
  NMHDR header{v.FTabWnd, static_cast<UINT_PTR>(kTabId), static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(v.FMainWnd, WM_NOTIFY, kTabId, reinterpret_cast<LPARAM>(&header));
}

void PlaceCaret(HWND wnd, int pos) { SendMessageW(wnd, EM_SETSEL, static_cast<WPARAM>(pos), static_cast<LPARAM>(pos)); }

xml::Node* ChildElement(xml::Node* parent, std::u16string_view name) {
  for (xml::Node* child = parent->FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->Type() == xml::NodeType::Element && child->Name() == name) return child;
  }
  return nullptr;
}

// A viewer on `bytes` that opens on the Text tab, with further settings lines.
class TextViewer : public EditingViewer {
 public:
  explicit TextViewer(const std::string& bytes, const std::string& iniLines = "")
      : EditingViewer(bytes, false, "tab-no=1\r\n" + iniLines) {}
  HWND Text() const { return get()->FTextWnd; }
  xml::Node* Root() const { return get()->FDoc->DocumentElement(); }
};

TEST(TextPane, FormattedNodesShowTheirOwnStretchReindented) {
  TextViewer viewer(kDoc);
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FCurrentTab, 1);
  ASSERT_TRUE(IsWindowVisible(viewer.Text()));
  ASSERT_TRUE(v.FFormatText);

  xml::Node* a = ChildElement(viewer.Root(), u"a");
  const struct Case {
    const char* name;
    xml::Node* node;
    std::u16string shown;
    int from;
  } cases[] = {
      // The document's span is the whole text.
      {"document", v.FDoc->Root(), kDocShown, 0},
      {"root element", viewer.Root(), std::u16string(kDocShown).substr(22), 22},
      {"element", a, u"<a x=\"1\">t</a>", 28},
      {"text", a->FirstChild(), u"t", 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowNode(v, c.node);
    EXPECT_EQ(v.GetSelectedNode(), c.node);
    EXPECT_EQ(RichText(viewer.Text()), c.shown) << Narrow(RichText(viewer.Text()));
    EXPECT_TRUE(v.FDisplayMapValid);
    EXPECT_FALSE(v.FTextStale);
    EXPECT_EQ(v.FDisplayFrom, c.from);
    // One display position per character shown, and the map's last entry is their number.
    EXPECT_EQ(v.FDisplayToSource.size(), c.shown.size());
    ASSERT_FALSE(v.FSourceToDisplay.empty());
    EXPECT_EQ(v.FSourceToDisplay.back(), static_cast<int>(c.shown.size()));
    DWORD selStart = 1, selEnd = 1;
    SendMessageW(viewer.Text(), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(selStart, 0u);
    EXPECT_EQ(selEnd, 0u);
  }
}

TEST(TextPane, PlainFormsHaveNoMapAndNoColours) {
  TextViewer viewer("<!DOCTYPE r [<!ENTITY e '<i k=\"v\">x</i>'>]><r><p>one <q>two</q></p>&e;</r>",
                    "xml-text-color=255\r\n");
  TXmlViewer& v = *viewer;
  xml::Node* p = ChildElement(viewer.Root(), u"p");
  xml::Node* fromEntity = ChildElement(viewer.Root(), u"i");
  ASSERT_NE(fromEntity, nullptr);

  // A node that the entity made has no stretch of its own: it is shown serialised.
  v.ShowSourceText(fromEntity);
  EXPECT_FALSE(v.FDisplayMapValid);
  EXPECT_TRUE(v.FDisplayToSource.empty());
  EXPECT_EQ(v.FDisplayFrom, 0);
  EXPECT_EQ(RichText(viewer.Text()), u"<i k=\"v\">x</i>");
  EXPECT_EQ(LookAt(viewer.Text(), 0).color, 0x0000FFu);  // the text colour, no tag colour
  EXPECT_EQ(LookAt(viewer.Text(), 5).color, 0x0000FFu);

  // Formatting off: the text value, uncoloured; the "Format" command turns it over and back.
  ShowNode(v, p);
  EXPECT_TRUE(v.FDisplayMapValid);
  ExecuteViewerCommand(v, cmdFormat);
  EXPECT_FALSE(v.FFormatText);
  EXPECT_FALSE(v.FDisplayMapValid);
  EXPECT_EQ(RichText(viewer.Text()), u"one two");
  EXPECT_EQ(LookAt(viewer.Text(), 4).color, 0x0000FFu);
  ExecuteViewerCommand(v, cmdFormat);
  EXPECT_TRUE(v.FFormatText);
  EXPECT_EQ(RichText(viewer.Text()), u"<p>one <q>two</q>\r</p>");

  // Nothing selected: empty.
  v.ShowSourceText(nullptr);
  EXPECT_EQ(RichText(viewer.Text()), u"");
  EXPECT_FALSE(v.FDisplayMapValid);
}

TEST(TextPane, SyntaxColoursFollowTheSettings) {
  const struct Case {
    const char* name;
    const char* ini;
    bool dark;
    COLORREF text, tag, string, value, comment;
    bool tagBold;
  } cases[] = {
      {"defaults", "", false, 0x000000, 0x800000, 0x008000, 0x808000, 0x80DCDC, false},
      {"dark defaults", "", true, 0xDCDCDC, 0xFF0000, 0x00C400, 0x80C400, 0x80DCDC, false},
      {"own colours and bold tags",
       "xml-text-color=1\r\nxml-tag-color=2\r\nxml-string-color=3\r\nxml-value-color=4\r\n"
       "xml-comment-color=5\r\nfont-use-bold=1\r\n",
       false, 1, 2, 3, 4, 5, true},
      {"dark keys", "xml-tag-color=2\r\nxml-tag-color-dark=7\r\nxml-text-color-dark=8\r\n", true, 8, 7, 0x00C400,
       0x80C400, 0x80DCDC, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextViewer viewer(kDoc, c.ini);
    TXmlViewer& v = *viewer;
    v.FDarkActive = c.dark;
    ShowNode(v, v.FDoc->Root());
    const HWND text = viewer.Text();
    const CharLook indent = LookAt(text, PosOf(text, u"  <a"));
    EXPECT_EQ(indent.color, c.text);
    EXPECT_FALSE(indent.bold);
    const CharLook tag = LookAt(text, PosOf(text, u"<a") + 1);
    EXPECT_EQ(tag.color, c.tag);
    EXPECT_EQ(tag.bold, c.tagBold);
    const CharLook string = LookAt(text, PosOf(text, u"\"1\""));
    EXPECT_EQ(string.color, c.string);
    EXPECT_FALSE(string.bold);
    EXPECT_EQ(LookAt(text, PosOf(text, u"'2'") + 2).color, c.string);
    EXPECT_EQ(LookAt(text, PosOf(text, u">t<") + 1).color, c.value);
    EXPECT_EQ(LookAt(text, PosOf(text, u"<!--c-->") + 4).color, c.comment);
    EXPECT_EQ(LookAt(text, PosOf(text, u"</r>")).color, c.tag);
  }
}

TEST(TextPane, AnEditedSettingsFileShowsAtTheNextColouring) {
  TextViewer viewer(kDoc, "xml-tag-color=2\r\nxml-string-color=3\r\n");
  TXmlViewer& v = *viewer;
  ShowNode(v, v.FDoc->Root());
  const HWND text = viewer.Text();
  EXPECT_EQ(LookAt(text, PosOf(text, u"<a") + 1).color, 2u);
  EXPECT_FALSE(LookAt(text, PosOf(text, u"<a") + 1).bold);
  EXPECT_EQ(LookAt(text, PosOf(text, u"'2'")).color, 3u);

  // Every run of a kind takes the colour read for this colouring, the first tag as the last.
  test::WriteFileBytes(test::ProgramIniPath(),
                       "[quorin]\r\ntab-no=1\r\nxml-tag-color=7\r\nxml-string-color=8\r\nfont-use-bold=1\r\n");
  v.ColorizeVisibleText();
  for (const char16_t* tag : {u"<?xml", u"<a", u"<b", u"</r>"}) {
    const CharLook look = LookAt(text, PosOf(text, tag) + 1);
    EXPECT_EQ(look.color, 7u) << Narrow(tag);
    EXPECT_TRUE(look.bold) << Narrow(tag);
  }
  EXPECT_EQ(LookAt(text, PosOf(text, u"\"1\"")).color, 8u);
  EXPECT_EQ(LookAt(text, PosOf(text, u"'2'")).color, 8u);
  EXPECT_FALSE(LookAt(text, PosOf(text, u"'2'")).bold);
}

// Many lines, more than the control's first text limit of 32767 characters.
std::string LongDocument(int lines) {
  std::string xml = "<r>\n";
  for (int i = 0; i < lines; ++i) xml += "  <i n=\"" + std::to_string(i) + "\">value " + std::to_string(i) + "</i>\n";
  return xml + "</r>\n";
}

TEST(TextPane, OnlyTheLinesInViewAreColouredAndAScrollRecoloursLater) {
  TextViewer viewer(LongDocument(2000));
  TXmlViewer& v = *viewer;
  const HWND text = viewer.Text();
  ShowNode(v, viewer.Root());
  const std::u16string shown = RichText(text);
  EXPECT_GT(shown.size(), 32767u);  // shown whole, not cut at the default limit
  EXPECT_EQ(shown.size(), v.FDisplayToSource.size());
  EXPECT_EQ(shown.substr(shown.size() - 4), u"</r>");

  const int early = PosOf(text, u"<i n=\"3\"");
  const int late = PosOf(text, u"<i n=\"1990\"");
  EXPECT_EQ(LookAt(text, early).color, 0x800000u);
  EXPECT_EQ(LookAt(text, late).color, 0x000000u);  // not in view: not coloured yet
  PlaceCaret(text, 0);
  POINT top{0, 0};
  SendMessageW(text, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&top));
  KillTimer(v.FMainWnd, kColorizeTimerId);

  // A scroll only starts the timer; its firing colours the lines now in view.
  SendMessageW(text, WM_VSCROLL, SB_BOTTOM, 0);
  const int firstLine = static_cast<int>(SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0));
  EXPECT_GT(firstLine, 1900);
  CHARRANGE before{};
  SendMessageW(text, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&before));
  EXPECT_TRUE(KillTimer(v.FMainWnd, kColorizeTimerId));
  SendMessageW(v.FMainWnd, WM_TIMER, kColorizeTimerId, 0);
  // The colouring keeps the user's selection and scroll position and starts no timer of its own.
  CHARRANGE after{};
  SendMessageW(text, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&after));
  EXPECT_EQ(after.cpMin, before.cpMin);
  EXPECT_EQ(after.cpMax, before.cpMax);
  EXPECT_EQ(SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0), firstLine);
  EXPECT_FALSE(KillTimer(v.FMainWnd, kColorizeTimerId));

  EXPECT_EQ(LookAt(text, late).color, 0x800000u);
  EXPECT_EQ(LookAt(text, late + 5).color, 0x008000u);  // "1990" with its quotes
  EXPECT_EQ(LookAt(text, PosOf(text, u"value 1990")).color, 0x808000u);
  // Formats once applied stay; lines never in view stay plain.
  EXPECT_EQ(LookAt(text, early).color, 0x800000u);
  EXPECT_EQ(LookAt(text, PosOf(text, u"<i n=\"1000\"")).color, 0x000000u);

  // Resizing the rich edit also defers a colouring; the Grid tab drops it.
  SendMessageW(text, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 300));
  EXPECT_TRUE(KillTimer(v.FMainWnd, kColorizeTimerId));
  SendMessageW(text, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 300));
  SelectTab(v, 0);
  EXPECT_FALSE(KillTimer(v.FMainWnd, kColorizeTimerId));
}

TEST(TextPane, AViewStartingInsideATagAfterAValueLeavesThatTagUncoloured) {
  std::string xml = "<r><a\n";
  for (int i = 0; i < 300; ++i) xml += "  k" + std::to_string(i) + "=\"" + std::to_string(i) + "\"\n";
  xml += ">t</a></r>";
  TextViewer viewer(xml);
  TXmlViewer& v = *viewer;
  const HWND text = viewer.Text();
  ShowNode(v, v.FDoc->Root());
  EXPECT_EQ(LookAt(text, PosOf(text, u"<a")).color, 0x800000u);
  EXPECT_EQ(LookAt(text, PosOf(text, u"k1=")).color, 0x800000u);

  // The last lines in view: the tag's end and what follows it are in view too.
  SendMessageW(text, WM_VSCROLL, SB_BOTTOM, 0);
  const int firstLine = static_cast<int>(SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0));
  ASSERT_GT(firstLine, 200);
  ASSERT_LT(firstLine, 290);
  SendMessageW(v.FMainWnd, WM_TIMER, kColorizeTimerId, 0);

  // The step back stops at the string before the first line in view: the tag's colour is not
  // applied there, the strings and everything after the tag are coloured.
  const std::string number = std::to_string(firstLine + 8);  // line 2 holds k0
  std::u16string name(number.begin(), number.end());
  name.insert(name.begin(), u'k');
  name.push_back(u'=');
  const int at = PosOf(text, name);
  EXPECT_EQ(LookAt(text, at).color, 0x000000u);
  EXPECT_EQ(LookAt(text, at + static_cast<int>(name.size())).color, 0x008000u);
  EXPECT_EQ(LookAt(text, PosOf(text, u">t<") + 1).color, 0x808000u);
  EXPECT_EQ(LookAt(text, PosOf(text, u"</a>")).color, 0x800000u);
}

TEST(TextPane, AHiddenTextTabIsRefreshedWhenShown) {
  EditingViewer viewer(kDoc, false);  // opens on the Grid tab
  TXmlViewer& v = *viewer;
  ASSERT_EQ(v.FCurrentTab, 0);
  EXPECT_TRUE(v.FTextStale);
  EXPECT_EQ(RichText(v.FTextWnd), u"");

  xml::Node* a = ChildElement(v.FDoc->DocumentElement(), u"a");
  ShowNode(v, a);
  EXPECT_TRUE(v.FTextStale);
  EXPECT_EQ(RichText(v.FTextWnd), u"");

  SelectTab(v, 1);
  EXPECT_FALSE(v.FTextStale);
  EXPECT_EQ(RichText(v.FTextWnd), u"<a x=\"1\">t</a>");
  EXPECT_EQ(LookAt(v.FTextWnd, 1).color, 0x800000u);  // coloured on the switch
}

TEST(TextPane, LocateThroughTheMapSelectsTheInnermostNode) {
  RecordedFeedback feedback;
  const struct Case {
    const char* name;
    const char16_t* caretAt;  // the caret goes to the first character of this
    int caretOffset;
    const char16_t* selected;  // the name of the node expected
    std::u16string shownAfter;
  } cases[] = {
      {"inside an attribute value", u"\"1\"", 1, u"a", u"<a x=\"1\">t</a>"},
      {"in a text run", u">t<", 1, u"#text", u"t"},
      {"on a comment", u"<!--c-->", 2, u"#comment", u"<!--c-->"},
      {"on an empty-element tag", u"<b y", 1, u"b", u"<b y='2'/>"},
      {"on the root's end tag", u"</r>", 0, u"r", std::u16string(kDocShown).substr(22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextViewer viewer(kDoc);
    TXmlViewer& v = *viewer;
    ShowNode(v, v.FDoc->Root());
    PlaceCaret(viewer.Text(), PosOf(viewer.Text(), c.caretAt) + c.caretOffset);
    v.LocateInTree();
    ASSERT_NE(v.GetSelectedNode(), nullptr);
    EXPECT_EQ(std::u16string(v.GetSelectedNode()->Name()), c.selected);
    EXPECT_FALSE(v.FIgnoreTreeSelChange);
    // The table and the text now show the located node.
    EXPECT_EQ(RichText(viewer.Text()), c.shownAfter) << Narrow(RichText(viewer.Text()));
    EXPECT_TRUE(feedback.beeps.empty());
  }
}

TEST(TextPane, LocateWithoutAMapSearchesTheSerialisedTreeNodes) {
  RecordedFeedback feedback;
  TextViewer viewer("<r><a>pear</a><b>pear tree</b><c>x &amp; y</c></r>", "format-text=0\r\n");
  TXmlViewer& v = *viewer;
  const HWND text = viewer.Text();
  ShowNode(v, viewer.Root());
  ASSERT_EQ(RichText(text), u"pearpear treex & y");

  // Nothing selected, or a selection the serialisation writes otherwise: a beep, nothing else.
  PlaceCaret(text, 2);
  v.LocateInTree();
  EXPECT_EQ(feedback.beeps, (std::vector<UINT>{MB_ICONWARNING}));
  const int amp = PosOf(text, u"x & y");
  SendMessageW(text, EM_SETSEL, static_cast<WPARAM>(amp), static_cast<LPARAM>(amp + 5));
  v.LocateInTree();
  EXPECT_EQ(feedback.beeps, (std::vector<UINT>{MB_ICONWARNING, MB_ICONWARNING}));
  EXPECT_EQ(v.GetSelectedNode(), viewer.Root());

  // "tree" is only in <b> and its text; the tree's own notification shows the found node.
  const int tree = PosOf(text, u"tree");
  SendMessageW(text, EM_SETSEL, static_cast<WPARAM>(tree), static_cast<LPARAM>(tree + 4));
  v.LocateInTree();
  EXPECT_EQ(feedback.beeps.size(), 2u);
  ASSERT_NE(v.GetSelectedNode(), viewer.Root());
  EXPECT_EQ(v.GetSelectedNode()->TextContent(), u"pear tree");
  EXPECT_EQ(RichText(text), u"pear tree");

  // A node deeper in the tree: the table, the text and the status bar end as they are for that
  // node selected on its own.
  ShowNode(v, viewer.Root());
  const int pie = PosOf(text, u"pear tree");
  SendMessageW(text, EM_SETSEL, static_cast<WPARAM>(pie), static_cast<LPARAM>(pie + 9));
  v.LocateInTree();
  xml::Node* found = v.GetSelectedNode();
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Type(), xml::NodeType::Text);  // the text of <b>, created when <b> was revealed
  const std::u16string locatedText = RichText(text);
  const std::vector<std::u16string> locatedCells = edittest::ColumnTexts(v, 0);
  std::vector<std::u16string> locatedStatus;
  for (int part = 0; part < 6; ++part) locatedStatus.push_back(edittest::StatusText(v, part));
  ShowNode(v, viewer.Root());
  ShowNode(v, found);
  EXPECT_EQ(RichText(text), locatedText);
  EXPECT_EQ(edittest::ColumnTexts(v, 0), locatedCells);
  for (int part = 0; part < 6; ++part) EXPECT_EQ(edittest::StatusText(v, part), locatedStatus[part]) << part;
  EXPECT_FALSE(v.FIgnoreTreeSelChange);

  // Ctrl+L is the same command.
  v.ShowSourceText(nullptr);
  {
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    SendMessageW(text, WM_KEYDOWN, 'L', 0);
    SetKeyboardState(saved);
  }
  EXPECT_EQ(feedback.beeps.size(), 3u);
}

}  // namespace
}  // namespace quorin
