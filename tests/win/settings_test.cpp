// The settings store against real INI files. The test program links the store directly, so "the
// module" is this program and the INI beside it is the program's path with ".ini".
#include <gtest/gtest.h>

#include "plugin/Settings.h"
#include "tests/win/support/TestSupport.h"
#include "viewer/win/WideString.h"

namespace quorin {
namespace {

using test::FileExists;
using test::ReadFileBytes;
using test::WriteFileBytes;

// GetModuleFileNameW(nullptr) gives the test program's own path, and its extension is replaced, so
// "x\tests.exe" becomes "x\tests.ini". rfind('.') finds the last dot, so a dot in a folder name
// does not matter.
std::wstring BesideModuleIni() {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path = exe;
  return path.substr(0, path.rfind(L'.')) + L".ini";
}

// Removes the INI beside the program before and after each test.
class SettingsTest : public ::testing::Test {
 protected:
  // Deleting the file both before and after each test means none starts with an INI beside the
  // program or leaves one behind for the next.
  void SetUp() override { DeleteFileW(BesideModuleIni().c_str()); }
  void TearDown() override { DeleteFileW(BesideModuleIni().c_str()); }
};

TEST_F(SettingsTest, IniPathIsBesideTheModule) {
  EXPECT_EQ(GetIniFilePath(), FromWide(BesideModuleIni().c_str()));
}

// Only keys under [quorin] are read, so [other]'s font is ignored. Integer reads drop a trailing
// "; comment" ("12 ; comment" reads as 12) and read $FFFFFFFF as -1. They fall back to the default
// for "12abc", for ";x" and for an empty value, where a text read gives "".
TEST_F(SettingsTest, ReadsTextsAndIntegersWithTheirDefaults) {
  WriteFileBytes(BesideModuleIni(),
                 "[quorin]\r\nfont=Consolas\r\nempty=\r\ncolumn-delimiter=;\r\nsize=12 ; comment\r\n"
                 "hex=$FFFFFFFF\r\nbad=12abc\r\nonly-comment=;x\r\n[other]\r\nfont=Other\r\n");
  EXPECT_EQ(ReadIniString(u"font", u"Segoe UI"), u"Consolas");
  EXPECT_EQ(ReadIniString(u"empty", u"default"), u"") << "a present empty value reads as empty";
  EXPECT_EQ(ReadIniString(u"missing", u"default"), u"default");
  EXPECT_EQ(ReadIniString(u"column-delimiter", u"\t"), u";") << "text reads keep ';'";
  EXPECT_EQ(ReadIniInt(u"size", 7), 12);
  EXPECT_EQ(ReadIniInt(u"hex", 7), -1);
  EXPECT_EQ(ReadIniInt(u"bad", 7), 7);
  EXPECT_EQ(ReadIniInt(u"only-comment", 7), 7);
  EXPECT_EQ(ReadIniInt(u"empty", 7), 7);
  EXPECT_EQ(ReadIniInt(u"missing", -14), -14);
}

// With no INI at all, ReadSetting returns each setting's own default: 100000000 for the maximum
// file size and the extension expression for detection.
TEST_F(SettingsTest, WithoutAFileEveryReadGivesItsDefault) {
  EXPECT_EQ(ReadIniString(u"font", u"Segoe UI"), u"Segoe UI");
  EXPECT_EQ(ReadIniInt(u"font-size", -14), -14);
  EXPECT_EQ(ReadSetting(settings::kMaxFileSize), 100000000);
  EXPECT_EQ(ReadSetting(settings::kDetectString), u"(ext=\"XML\" | ext=\"GPX\")");
}

// A 1500-character value reads back as exactly 1023 characters.
TEST_F(SettingsTest, LongTextsArriveCutTo1023Characters) {
  WriteFileBytes(BesideModuleIni(), "[quorin]\r\nlong=" + std::string(1500, 'a') + "\r\n");
  EXPECT_EQ(ReadIniString(u"long", u""), std::u16string(1023, u'a'));
}

// The first write creates the missing file. The second write replaces the whole "font-size" line,
// so its trailing "; mine" comment disappears from the file.
TEST_F(SettingsTest, WritesReplaceTheValueLineAndCreateTheFile) {
  WriteIniInt(u"tab-no", 1);
  ASSERT_TRUE(FileExists(BesideModuleIni()));
  EXPECT_EQ(ReadIniInt(u"tab-no", 0), 1);
  WriteFileBytes(BesideModuleIni(), "[quorin]\r\nfont-size=-20 ; mine\r\n");
  WriteIniInt(u"font-size", -16);
  EXPECT_EQ(ReadIniString(u"font-size", u""), u"-16") << "the comment goes with the old line";
  const std::string text = ReadFileBytes(BesideModuleIni());
  EXPECT_EQ(text.find("mine"), std::string::npos);
}

// The default INI path is process-wide and kept from the first non-empty call, so all of its
// behaviour is checked in one test, in order.
TEST_F(SettingsTest, HostDefaultPathIsUsedOnlyWithoutAFileBesideTheModule) {
  test::TempFolder folder;
  const std::wstring hostIni = folder.File(L"host.ini");
  const std::wstring otherIni = folder.File(L"other.ini");
  WriteFileBytes(hostIni, "[quorin]\r\nfont=Host\r\n");
  WriteFileBytes(otherIni, "[quorin]\r\nfont=Other\r\n");
  auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };

  // An empty path is set first, to show it does not use up the one path that is kept.
  SetDefaultIniPath("");
  EXPECT_EQ(GetIniFilePath(), FromWide(BesideModuleIni().c_str())) << "an empty path is not kept";
  // The second call names other.ini and is ignored, since host.ini was already kept.
  SetDefaultIniPath(narrow(hostIni));
  SetDefaultIniPath(narrow(otherIni));
  EXPECT_EQ(GetIniFilePath(), FromWide(hostIni.c_str())) << "the first non-empty path wins";
  EXPECT_EQ(ReadIniString(u"font", u""), u"Host");

  // A file beside the program, created after the host path was kept, still takes both reads and
  // writes, so host.ini gets no tab-no.
  WriteFileBytes(BesideModuleIni(), "[quorin]\r\nfont=Beside\r\n");
  EXPECT_EQ(ReadIniString(u"font", u""), u"Beside") << "a file beside the module always wins";
  WriteIniInt(u"tab-no", 1);
  EXPECT_EQ(ReadFileBytes(hostIni).find("tab-no"), std::string::npos);

  // Once the beside file is gone, both the next read and the next write go to host.ini.
  DeleteFileW(BesideModuleIni().c_str());
  EXPECT_EQ(ReadIniString(u"font", u""), u"Host") << "deleting it makes the next access use the host's";
  WriteIniInt(u"tab-no", 1);
  EXPECT_NE(ReadFileBytes(hostIni).find("tab-no=1"), std::string::npos);

  // A folder with the INI's name does not count as the file, so the host path is reported. The
  // folder is removed again so that TearDown's DeleteFileW has only a file to deal with.
  CreateDirectoryW(BesideModuleIni().c_str(), nullptr);
  EXPECT_EQ(GetIniFilePath(), FromWide(hostIni.c_str())) << "a folder of that name is no file";
  RemoveDirectoryW(BesideModuleIni().c_str());
}

}  // namespace
}  // namespace quorin
