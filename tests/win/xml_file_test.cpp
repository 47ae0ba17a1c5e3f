// Loading and saving real files under Wine: every encoding round-trips, and a save that cannot be
// completed leaves the file as it was and no temporary file behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/win/support/TestSupport.h"
#include "viewer/win/WideString.h"
#include "viewer/win/XmlFile.h"

namespace quorin {
namespace {

using test::FileExists;
using test::ReadFileBytes;
using test::TempFolder;
using test::WriteFileBytes;

// Builds a byte string from ints so that marks and zero bytes such as 0xFF, 0xFE and 0 can be
// listed without string escapes; each value is narrowed to char.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Converts a wide path to the char16_t form that the load and save calls take, passing the
// explicit length to FromWide.
std::u16string U16(const std::wstring& s) { return FromWide(s.c_str(), s.size()); }

// Names of the files in the folder that the save routine's temporary names would match.
std::vector<std::wstring> TemporaryFiles(const TempFolder& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  // "qrn*" matches every file in the folder whose name starts with qrn, so an empty result means
  // the save left no temporary behind.
  HANDLE find = FindFirstFileW(folder.File(L"qrn*").c_str(), &data);
  // When the search finds nothing, FindFirstFileW gives INVALID_HANDLE_VALUE and the empty list is
  // returned without a FindClose.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(data.cFileName);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return names;
}

// Loads and parses with a limit of 0, which the size-limit test shows admits any size, and returns
// only the encoding record; a failed load or a missing document fails the test but still returns
// whatever the record holds.
TXmlEncodingInfo LoadInfo(const std::wstring& path) {
  std::unique_ptr<xml::Document> doc;
  TXmlEncodingInfo info;
  EXPECT_TRUE(LoadXmlDocument(U16(path), 0, doc, info));
  EXPECT_NE(doc, nullptr);
  return info;
}

std::u16string Replace(std::u16string text, std::u16string_view from, std::u16string_view to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::u16string::npos);
  if (at != std::u16string::npos) text.replace(at, from.size(), to);
  return text;
}

// One input file: its exact bytes, the Encoding name the loader must report for it, and whether
// the loader must report a byte-order mark.
struct FileCase {
  const char* name;
  std::string bytes;
  std::u16string encoding;
  bool hasBom;
};

// The first case declares ISO-8859-1 but holds UTF-8 bytes, and UTF-8 is expected. The unmarked
// UTF-16 cases must be told apart by where their zero bytes fall.
std::vector<FileCase> EncodedFiles() {
  std::vector<FileCase> files = {
      {"utf-8", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<a b='1'>\xC3\xA9</a>\r\n", u"UTF-8", false},
      {"utf-8 with mark", "\xEF\xBB\xBF<a>\xF0\x9F\x98\x80</a>", u"UTF-8", true},
      {"utf-16le with mark", Bytes({0xFF, 0xFE, '<', 0, 'a', 0, '>', 0, 0xAC, 0x20, '<', 0, '/', 0, 'a', 0, '>', 0}),
       u"UTF-16LE", true},
      {"utf-16be with mark", Bytes({0xFE, 0xFF, 0, '<', 0, 'a', 0, '/', 0, '>'}), u"UTF-16BE", true},
      {"utf-16le", Bytes({'<', 0, 'a', 0, '/', 0, '>', 0}), u"UTF-16LE", false},
      {"utf-16be", Bytes({0, '<', 0, 'a', 0, '/', 0, '>'}), u"UTF-16BE", false},
  };
  // The ANSI bytes 0xE9 and 0x80 are read through the active code page, so this case is added only
  // when that page is 1252.
  if (GetACP() == 1252) files.push_back({"ansi", "<a>caf\xE9 \x80</a>", u"ANSI", false});
  return files;
}

// Each file is written, loaded, read back as source text and saved unchanged. The saved bytes must
// equal the written ones, including CRLF, mark and declaration, and no qrn* file may remain.
TEST(XmlFile, EveryEncodingRoundTripsByteForByte) {
  TempFolder folder;
  for (const FileCase& c : EncodedFiles()) {
    SCOPED_TRACE(c.name);
    const std::wstring path = folder.File(L"doc.xml");
    WriteFileBytes(path, c.bytes);
    const TXmlEncodingInfo info = LoadInfo(path);
    EXPECT_EQ(info.Encoding, c.encoding);
    EXPECT_EQ(info.HasBom, c.hasBom);
    std::u16string source;
    bool encodesBackExactly = false;
    // This overload also reports whether the text, encoded again with the record, gives the file's
    // bytes; every case here must, and its text must equal the record's Text.
    EXPECT_TRUE(LoadSourceText(U16(path), 0, info, source, encodesBackExactly));
    EXPECT_TRUE(encodesBackExactly);
    EXPECT_EQ(source, info.Text);
    // Saving with the loaded record reuses its encoding and mark state, which is what lets the
    // bytes come back unchanged.
    EXPECT_TRUE(SaveTextToFile(U16(path), info.Text, info));
    EXPECT_EQ(ReadFileBytes(path), c.bytes);
    EXPECT_TRUE(TemporaryFiles(folder).empty());
  }
}

TEST(XmlFile, LargeFilesGiveTheSameSourceTextAsTheParsedRecord) {
  std::string body;
  while (body.size() < (3u << 20)) body += "<r a='\xC3\xA9'>\xE4\xB8\xAD\xF0\x9F\x98\x80 text</r>\r\n";
  const std::string utf8 = "<doc>" + body + "</doc>";
  TXmlEncodingInfo utf16be;
  utf16be.Encoding = u"UTF-16BE";
  utf16be.HasBom = true;
  std::string utf16Bytes;
  // The marked UTF-16BE input comes from EncodeTextForSave: 3 145 728 units of U+00E9 wrapped in
  // <doc>, so over 6 MB of bytes.
  ASSERT_TRUE(EncodeTextForSave(FromWide(L"<doc>") + std::u16string(3u << 20, u'\u00E9') + FromWide(L"</doc>"),
                                utf16be, utf16Bytes));
  std::string ansiBody;
  while (ansiBody.size() < (3u << 20)) ansiBody += "<r a='\xE9'>\x80 \x9C\xFF text</r>\r\n";
  // exact is the value LoadSourceText must report in encodesBackExactly.
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string encoding;
    bool exact;
  };
  const Case cases[] = {
      {"utf-8", utf8, u"UTF-8", true},
      {"utf-8 with mark", "\xEF\xBB\xBF" + utf8, u"UTF-8", true},
      {"utf-16be with mark", utf16Bytes, u"UTF-16BE", true},
      // The last byte, far from the first, is one a save would not write again.
      {"utf-16be with mark and odd byte", utf16Bytes + "x", u"UTF-16BE", false},
      // Only the last bytes show that this is no UTF-8: the text is read again from the start.
      {"ansi", "<doc>" + std::string(3u << 20, 'x') + "\xE9</doc>", u"ANSI", true},
      {"ansi with high bytes throughout", "<doc>" + ansiBody + "</doc>", u"ANSI", true},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = folder.File(L"large.xml");
    WriteFileBytes(path, c.bytes);
    const TXmlEncodingInfo info = LoadInfo(path);
    EXPECT_EQ(info.Encoding, c.encoding);
    std::u16string source;
    // The flag starts as the opposite of the expected value, so the check below passes only if
    // LoadSourceText writes it.
    bool encodesBackExactly = !c.exact;
    EXPECT_TRUE(LoadSourceText(U16(path), 0, info, source, encodesBackExactly));
    // A plain boolean check keeps a failure from printing both multi-megabyte strings.
    EXPECT_TRUE(source == info.Text);
    // 2u << 20 = 2 097 152 units; every case is larger, so the text is read in more than one
    // piece.
    EXPECT_GT(source.size(), 2u << 20);  // several pieces
    EXPECT_EQ(encodesBackExactly, c.exact);  // compared piece by piece
  }
}

TEST(XmlFile, EditedTextIsSavedInTheFilesEncodingAndMarkState) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  std::vector<Case> cases = {
      {"utf-8", "<a>old</a>", "<a>n\xC3\xA9w</a>"},
      {"utf-8 with mark", "\xEF\xBB\xBF<a>old</a>", "\xEF\xBB\xBF<a>n\xC3\xA9w</a>"},
      {"utf-16be with mark", Bytes({0xFE, 0xFF, 0, '<', 0, 'a', 0, '>', 0, 'o', 0, 'l', 0, 'd', 0, '<', 0, '/', 0, 'a', 0, '>'}),
       Bytes({0xFE, 0xFF, 0, '<', 0, 'a', 0, '>', 0, 'n', 0, 0xE9, 0, 'w', 0, '<', 0, '/', 0, 'a', 0, '>'})},
      {"utf-16le", Bytes({'<', 0, 'a', 0, '>', 0, 'o', 0, 'l', 0, 'd', 0, '<', 0, '/', 0, 'a', 0, '>', 0}),
       Bytes({'<', 0, 'a', 0, '>', 0, 'n', 0, 0xE9, 0, 'w', 0, '<', 0, '/', 0, 'a', 0, '>', 0})},
  };
  // The untouched 0x80 must also come back as the same byte; like the other ANSI case, this is
  // added only on code page 1252.
  if (GetACP() == 1252) cases.push_back({"ansi", "<a>old \x80</a>", "<a>n\xE9w \x80</a>"});
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring path = folder.File(L"edit.xml");
    WriteFileBytes(path, c.before);
    const TXmlEncodingInfo info = LoadInfo(path);
    EXPECT_TRUE(SaveTextToFile(U16(path), Replace(info.Text, u"old", u"n\u00E9w"), info));
    EXPECT_EQ(ReadFileBytes(path), c.after);
  }
}

TEST(XmlFile, AnsiTextOutsideTheCodePageIsNotSaved) {
  TempFolder folder;
  const std::wstring path = folder.File(L"ansi.xml");
  const std::string bytes = "<a>caf\xE9</a>";
  WriteFileBytes(path, bytes);
  const TXmlEncodingInfo info = LoadInfo(path);
  ASSERT_EQ(info.Encoding, u"ANSI");
  // No single-byte code page holds both of these.
  EXPECT_FALSE(SaveTextToFile(U16(path), Replace(info.Text, u"</a>", u"\u4E2D\u0436</a>"), info));
  // The refused save must leave the original bytes and no qrn* file.
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_TRUE(TemporaryFiles(folder).empty());
}

TEST(XmlFile, TextThatDoesNotParseLeavesTheFileUntouched) {
  TempFolder folder;
  const std::wstring path = folder.File(L"doc.xml");
  const std::string bytes = "<a><b/></a>";
  WriteFileBytes(path, bytes);
  const TXmlEncodingInfo info = LoadInfo(path);
  // A mismatched end tag and an empty text are both refused, and the file and folder are checked
  // after each attempt.
  for (const std::u16string& text : {std::u16string(u"<a><b></a>"), std::u16string()}) {
    EXPECT_FALSE(SaveTextToFile(U16(path), text, info));
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_TRUE(TemporaryFiles(folder).empty());
  }
}

TEST(XmlFile, SaveIntoAMissingFolderFailsBeforeWriting) {
  TempFolder folder;
  // The folder "gone" is never created. The save must fail, must not create it, and must leave no
  // qrn* file in the parent.
  const std::wstring missing = folder.File(L"gone");
  const std::wstring path = missing + L"\\doc.xml";
  // Only Encoding is set; every other field of the record keeps its default.
  TXmlEncodingInfo info;
  info.Encoding = u"UTF-8";
  EXPECT_FALSE(SaveTextToFile(U16(path), u"<a/>", info));
  EXPECT_FALSE(FileExists(missing));
  EXPECT_TRUE(TemporaryFiles(folder).empty());
}

TEST(XmlFile, FileDeletedMeanwhileIsPutBack) {
  TempFolder folder;
  const std::wstring path = folder.File(L"doc.xml");
  WriteFileBytes(path, "<a>old</a>");
  const TXmlEncodingInfo info = LoadInfo(path);
  // With the file gone after loading there is nothing to replace; the save must still succeed and
  // create it with the new text.
  ASSERT_TRUE(DeleteFileW(path.c_str()));
  EXPECT_TRUE(SaveTextToFile(U16(path), u"<a>new</a>", info));
  EXPECT_EQ(ReadFileBytes(path), "<a>new</a>");
  EXPECT_TRUE(TemporaryFiles(folder).empty());
}

TEST(XmlFile, SaveIntoTheCurrentFolderWhenTheNameHasNone) {
  TempFolder folder;
  // The current folder is recorded and switched to the temp folder, so "plain.xml", a name with no
  // folder part, resolves there for both load and save.
  wchar_t previous[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str()));
  WriteFileBytes(folder.File(L"plain.xml"), "<a>old</a>");
  const TXmlEncodingInfo info = LoadInfo(L"plain.xml");
  EXPECT_TRUE(SaveTextToFile(u"plain.xml", u"<a>new</a>", info));
  // Restored before the folder's contents are checked.
  SetCurrentDirectoryW(previous);
  EXPECT_EQ(ReadFileBytes(folder.File(L"plain.xml")), "<a>new</a>");
  EXPECT_TRUE(TemporaryFiles(folder).empty());
}

TEST(XmlFile, FileHeldOpenForWritingStillLoads) {
  TempFolder folder;
  const std::wstring path = folder.File(L"doc.xml");
  WriteFileBytes(path, "<a>held</a>");
  // A second handle holds the file with read and write access while sharing both; the loads below
  // must still succeed alongside it.
  HANDLE other = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  const TXmlEncodingInfo info = LoadInfo(path);
  EXPECT_EQ(info.Text, u"<a>held</a>");
  std::u16string source;
  // The overload without an encoding record or flag.
  EXPECT_TRUE(LoadSourceText(U16(path), 0, source));
  EXPECT_EQ(source, u"<a>held</a>");
  CloseHandle(other);
}

TEST(XmlFile, FileThatCannotBeReplacedKeepsItsContent) {
  TempFolder folder;
  const std::wstring path = folder.File(L"doc.xml");
  WriteFileBytes(path, "<a>old</a>");
  const TXmlEncodingInfo info = LoadInfo(path);
  // Held open without delete sharing, the file can be neither replaced nor moved over.
  HANDLE other = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(SaveTextToFile(U16(path), u"<a>new</a>", info));
  // After the handle is closed the file must still hold the old bytes and no qrn* file may remain,
  // so the failed replace also removed its temporary.
  CloseHandle(other);
  EXPECT_EQ(ReadFileBytes(path), "<a>old</a>");
  EXPECT_TRUE(TemporaryFiles(folder).empty());
}

TEST(XmlFile, SizeLimitAdmitsAFileExactlyAtTheLimit) {
  TempFolder folder;
  const std::wstring path = folder.File(L"doc.xml");
  const std::string bytes = "<a>limit</a>";
  WriteFileBytes(path, bytes);
  // "<a>limit</a>" is 12 bytes.
  const std::int64_t size = static_cast<std::int64_t>(bytes.size());
  EXPECT_EQ(GetFileSize64(U16(path)), size);
  struct Case {
    std::int64_t limit;
    bool loads;
  };
  // Limits 12 and 13 load and 11 is refused; 0, -1 and INT64_MIN all load, so a limit of zero or
  // below imposes no size check.
  for (const Case& c : {Case{size, true}, Case{size - 1, false}, Case{size + 1, true}, Case{0, true},
                        Case{-1, true}, Case{INT64_MIN, true}}) {
    SCOPED_TRACE(c.limit);
    std::unique_ptr<xml::Document> doc;
    TXmlEncodingInfo info;
    EXPECT_EQ(LoadXmlDocument(U16(path), c.limit, doc, info), c.loads);
    EXPECT_EQ(doc != nullptr, c.loads);
    // A refused load leaves Encoding empty.
    EXPECT_EQ(info.Encoding.empty(), !c.loads);
    // source starts non-empty, so a refused load is shown to clear it rather than keep the old
    // text.
    std::u16string source = u"left over";
    EXPECT_EQ(LoadSourceText(U16(path), c.limit, source), c.loads);
    EXPECT_EQ(source, c.loads ? u"<a>limit</a>" : u"");
  }
}

TEST(XmlFile, MissingOrRejectedFiles) {
  TempFolder folder;
  const std::u16string missing = U16(folder.File(L"missing.xml"));
  // doc already holds a document and info a UTF-8 encoding, so the checks show that a failed load
  // resets both.
  auto doc = std::make_unique<xml::Document>();
  TXmlEncodingInfo info;
  info.Encoding = u"UTF-8";
  EXPECT_FALSE(LoadXmlDocument(missing, 0, doc, info));
  EXPECT_EQ(doc, nullptr);
  EXPECT_TRUE(info.Encoding.empty());
  std::u16string source = u"left over";
  EXPECT_FALSE(LoadSourceText(missing, 0, source));
  EXPECT_TRUE(source.empty());
  // A missing file's size is reported as -1.
  EXPECT_EQ(GetFileSize64(missing), -1);

  // Content the reader rejects: no document, but the record and the source text are filled.
  const std::wstring broken = folder.File(L"broken.xml");
  // A marked UTF-8 file whose tags do not match: the reader rejects it.
  WriteFileBytes(broken, "\xEF\xBB\xBF<a><b></a>");
  EXPECT_FALSE(LoadXmlDocument(U16(broken), 0, doc, info));
  EXPECT_EQ(doc, nullptr);
  EXPECT_EQ(info.Encoding, u"UTF-8");
  EXPECT_TRUE(info.HasBom);
  // Text holds the content without the mark, even though parsing failed.
  EXPECT_EQ(info.Text, u"<a><b></a>");
  EXPECT_TRUE(LoadSourceText(U16(broken), 0, source));
  EXPECT_EQ(source, u"<a><b></a>");

  // An empty file is refused by the loader, yet its encoding is still reported as UTF-8 and its
  // size as 0.
  const std::wstring empty = folder.File(L"empty.xml");
  WriteFileBytes(empty, "");
  EXPECT_FALSE(LoadXmlDocument(U16(empty), 0, doc, info));
  EXPECT_EQ(info.Encoding, u"UTF-8");
  EXPECT_EQ(GetFileSize64(U16(empty)), 0);
}

}  // namespace
}  // namespace quorin
