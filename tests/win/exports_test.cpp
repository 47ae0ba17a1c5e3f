// The plugin DLL as the file manager sees it: loaded by path, driven through its exports.
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "tests/win/support/TestSupport.h"

namespace quorin {
namespace {

using GetDetectString = void(__stdcall*)(char*, int);
using SetDefaultParams = void(__stdcall*)(void*);
using SearchTextW = int(__stdcall*)(HWND, wchar_t*, int);
using SearchTextA = int(__stdcall*)(HWND, char*, int);
using CloseWindowProc = void(__stdcall*)(HWND);
using SendCommand = int(__stdcall*)(HWND, int, int);
using LoadW = HWND(__stdcall*)(HWND, wchar_t*, int);
using LoadA = HWND(__stdcall*)(HWND, char*, int);

// The host's parameters record: the default INI name sits at byte offset 12.
struct DefaultParams {
  // Filled with sizeof(DefaultParams) by SetDefaultIni; the two version words after it stay zero
  // in these tests.
  int size;
  DWORD versionLow;
  DWORD versionHigh;
  // An int and two DWORDs of four bytes each put this field at offset 12, and the static_assert in
  // DefaultIniNameWithoutANulEndsWithItsField checks that no padding follows it.
  char defaultIniName[MAX_PATH];
};

// The export is told bufferLength, but the string holds 8 more '#' bytes as guards. For a length
// of 10 the buffer has 18 bytes, and bytes 10 to 17 must still be '#' afterwards if nothing was
// written past the stated length.
std::string DetectString(const test::LoadedPlugin& plugin, int bufferLength) {
  std::string buffer(static_cast<size_t>(bufferLength) + 8, '#');
  plugin.Get<GetDetectString>("ListGetDetectString")(buffer.data(), bufferLength);
  return buffer;
}

void SetDefaultIni(const test::LoadedPlugin& plugin, const std::wstring& path) {
  DefaultParams params = {};
  params.size = sizeof(params);
  // Each UTF-16 unit is narrowed to one char, so the path must be plain ASCII for this ANSI name
  // to match the file.
  const std::string ansi(path.begin(), path.end());
  // Copying at most MAX_PATH - 1 bytes leaves the zeroed last byte in place, so the name always
  // ends with a NUL; a longer path is cut.
  strncpy(params.defaultIniName, ansi.c_str(), MAX_PATH - 1);
  plugin.Get<SetDefaultParams>("ListSetDefaultParams")(&params);
}

constexpr const char* kDefaultDetect = "(ext=\"XML\" | ext=\"GPX\")";

TEST(ExportsTest, DetectStringIsCutToTheBuffer) {
  test::LoadedPlugin plugin;
  EXPECT_EQ(DetectString(plugin, 100).c_str(), std::string(kDefaultDetect));
  const std::string one = DetectString(plugin, 1);
  EXPECT_EQ(one[0], '\0');
  EXPECT_EQ(one[1], '#') << "a 1-byte buffer gets only the NUL";
  const std::string ten = DetectString(plugin, 10);
  // A 10-byte buffer takes the first 9 characters plus the NUL, and byte 10, the first guard,
  // stays '#'.
  EXPECT_EQ(std::string(ten.c_str()), std::string(kDefaultDetect, 9));
  EXPECT_EQ(ten[10], '#');
  EXPECT_EQ(DetectString(plugin, 0)[0], '#') << "a buffer below 1 byte gets nothing";
}

TEST(ExportsTest, DetectStringComesFromTheIniBesideTheDllAsUtf8) {
  test::LoadedPlugin plugin;
  // A setting in the INI beside the DLL replaces kDefaultDetect.
  test::WriteFileBytes(plugin.IniPath(), "[quorin]\r\ndetect-string=EXT=\"KML\"\r\n");
  EXPECT_EQ(std::string(DetectString(plugin, 100).c_str()), "EXT=\"KML\"");
  // U+00E9 written by the private-profile functions, handed out as two UTF-8 bytes.
  WritePrivateProfileStringW(L"quorin", L"detect-string", L"ext=\"\u00e9\"", plugin.IniPath().c_str());
  EXPECT_EQ(std::string(DetectString(plugin, 100).c_str()), "ext=\"\xC3\xA9\"");
}

TEST(ExportsTest, DefaultParamsNameTheHostIniUntilOneIsBesideTheDll) {
  test::LoadedPlugin plugin;
  test::TempFolder host;
  const std::wstring hostIni = host.File(L"wincmd.ini");
  test::WriteFileBytes(hostIni, "[quorin]\r\ndetect-string=HOST\r\n");
  // A null record must be ignored without a crash before the real records follow.
  plugin.Get<SetDefaultParams>("ListSetDefaultParams")(nullptr);
  SetDefaultIni(plugin, hostIni);
  // second.ini is never written, and the detect string still comes from wincmd.ini.
  SetDefaultIni(plugin, host.File(L"second.ini"));
  EXPECT_EQ(std::string(DetectString(plugin, 100).c_str()), "HOST");
  // The next call already sees this file, so the INI beside the DLL wins over the host's INI.
  test::WriteFileBytes(plugin.IniPath(), "[quorin]\r\ndetect-string=BESIDE\r\n");
  EXPECT_EQ(std::string(DetectString(plugin, 100).c_str()), "BESIDE");
}

// Two pages, the second one inaccessible: a record placed to end at the boundary shows any read
// past its last byte as an access violation.
class RecordAtPageEnd {
 public:
  RecordAtPageEnd() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    page_ = system.dwPageSize;
    // Both pages are committed read-write at first; only the second is then closed off.
    base_ = static_cast<char*>(VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD previous = 0;
    if (base_ != nullptr) VirtualProtect(base_ + page_, page_, PAGE_NOACCESS, &previous);
  }
  ~RecordAtPageEnd() {
    if (base_ != nullptr) VirtualFree(base_, 0, MEM_RELEASE);
  }
  RecordAtPageEnd(const RecordAtPageEnd&) = delete;
  RecordAtPageEnd& operator=(const RecordAtPageEnd&) = delete;

  DefaultParams* get() const {
    // With 4096-byte pages and a 272-byte record (12 + MAX_PATH of 260), the record starts at
    // offset 3824, and its last byte is the last readable byte.
    return base_ ? reinterpret_cast<DefaultParams*>(base_ + page_ - sizeof(DefaultParams)) : nullptr;
  }

 private:
  DWORD page_ = 0;
  char* base_ = nullptr;
};

// A read past the record ends the program at once instead of waiting for a debugger.
LONG WINAPI EndProgramOnFault(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

TEST(ExportsTest, DefaultIniNameWithoutANulEndsWithItsField) {
  static_assert(sizeof(DefaultParams) == 12 + MAX_PATH, "the name field ends the record");
  test::LoadedPlugin plugin;
  test::TempFolder host;
  const std::wstring hostIni = host.File(L"wincmd.ini");
  test::WriteFileBytes(hostIni, "[quorin]\r\ndetect-string=HOST\r\n");
  // Installed before the call, so a read into the no-access page ends the test program rather than
  // passing unnoticed.
  const LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = SetUnhandledExceptionFilter(EndProgramOnFault);
  RecordAtPageEnd record;
  ASSERT_NE(record.get(), nullptr);
  // The name fills the whole field, padded with blanks that the file system drops from a name.
  const std::string name(hostIni.begin(), hostIni.end());
  // At least one blank must follow the name, so the field holds no NUL anywhere.
  ASSERT_LT(name.size(), sizeof(record.get()->defaultIniName));
  memset(record.get()->defaultIniName, ' ', sizeof(record.get()->defaultIniName));
  memcpy(record.get()->defaultIniName, name.data(), name.size());
  plugin.Get<SetDefaultParams>("ListSetDefaultParams")(record.get());
  // Restored right after the export call so later failures reach gtest as usual.
  SetUnhandledExceptionFilter(previousFilter);
  EXPECT_EQ(std::string(DetectString(plugin, 100).c_str()), "HOST");
}

TEST(ExportsTest, MaxFileSizeSettingDeclinesLargerFiles) {
  test::LoadedPlugin plugin;
  test::TempFolder folder;
  const std::string content = "<items><item/><item/></items>";
  const std::wstring file = folder.File(L"items.xml");
  test::WriteFileBytes(file, content);
  // The content is 29 bytes, so the first case sets a limit of exactly the file size and loads,
  // while the second sets 28 and is declined; the trailing text after 28 does not stop that.
  const std::string size = std::to_string(content.size());
  struct Case {
    std::string value;
    bool loads;
  };
  const Case cases[] = {
      {size, true},
      {std::to_string(content.size() - 1) + " ; one byte short", false},
      {"$10", false},
      {"0", true},
      {"-1", true},
      {"not a number", true},  // the default, 100000000
  };
  auto load = plugin.Get<LoadW>("ListLoadW");
  auto close = plugin.Get<CloseWindowProc>("ListCloseWindow");
  test::ParentWindow parent;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Each case rewrites the INI beside the DLL before its load, so the test relies on each load
    // reading the setting afresh.
    test::WriteFileBytes(plugin.IniPath(), "[quorin]\r\nmax-file-size=" + c.value + "\r\n");
    // A mutable copy, since the export takes a non-const pointer.
    std::wstring name = file;
    HWND viewer = load(parent.Handle(), name.data(), 0);
    EXPECT_EQ(viewer != nullptr, c.loads);
    // Closing each viewer keeps the parent free of windows left over from earlier cases.
    if (viewer != nullptr) close(viewer);
  }
}

TEST(ExportsTest, WindowsWithoutAViewer) {
  test::LoadedPlugin plugin;
  auto searchW = plugin.Get<SearchTextW>("ListSearchTextW");
  auto searchA = plugin.Get<SearchTextA>("ListSearchText");
  auto close = plugin.Get<CloseWindowProc>("ListCloseWindow");
  auto command = plugin.Get<SendCommand>("ListSendCommand");

  test::ParentWindow window;
  wchar_t text[] = L"x";
  char ansi[] = "x";
  // The search exports return 1 for not found and 0 for found; a window with no viewer always
  // answers 1.
  EXPECT_EQ(searchW(window.Handle(), text, 1), 1) << "no viewer: not found";
  EXPECT_EQ(searchW(window.Handle(), nullptr, 1), 1);
  EXPECT_EQ(searchA(window.Handle(), ansi, 1), 1);
  EXPECT_EQ(command(window.Handle(), 2, 0x80), 0);
  EXPECT_EQ(command(window.Handle(), 1, 0), 0);

  // Closing destroys the window even though no viewer was attached to it.
  close(window.Handle());
  EXPECT_FALSE(IsWindow(window.Handle())) << "a window without a viewer is destroyed all the same";
  EXPECT_EQ(searchW(window.Handle(), text, 1), 1) << "a destroyed window has no viewer";
  // After destruction the handle no longer names a window, and this call, like the null one after
  // it, must do nothing.
  close(window.Handle());  // no longer a window: ignored
  close(nullptr);
  EXPECT_EQ(command(nullptr, 2, 0), 0);
}

// A window of the test program whose user-data slot holds what is not a viewer: a host, or any
// other code in its process, may keep its own pointers there.
class ForeignWindow {
 public:
  ForeignWindow(const wchar_t* className, HWND parent) {
    wnd_ = CreateWindowExW(0, className, L"", WS_CHILD, 0, 0, 50, 50, parent, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
    // A small nonzero value that is no valid pointer: reading through it as a viewer would fault
    // and end the program through EndProgramOnFault.
    SetWindowLongPtrW(wnd_, GWLP_USERDATA, 0x10);
  }
  ~ForeignWindow() {
    // ListCloseWindow has normally destroyed the window already, so it is destroyed here only if
    // it still exists.
    if (IsWindow(wnd_)) DestroyWindow(wnd_);
  }
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;
  HWND Handle() const { return wnd_; }

 private:
  HWND wnd_ = nullptr;
};

// The test program's own class under the viewer's class name: the same name, another module.
ATOM RegisterLookAlikeClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  // Registered under the test program's module, so it is a separate class from the DLL's class of
  // the same name.
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"QuorinViewer";
  return RegisterClassExW(&wc);
}

TEST(ExportsTest, OnlyTheViewersOwnWindowsAreTakenForViewers) {
  test::LoadedPlugin plugin;
  auto searchW = plugin.Get<SearchTextW>("ListSearchTextW");
  auto searchA = plugin.Get<SearchTextA>("ListSearchText");
  auto close = plugin.Get<CloseWindowProc>("ListCloseWindow");
  auto command = plugin.Get<SendCommand>("ListSendCommand");
  test::TempFolder folder;
  const std::wstring file = folder.File(L"a.xml");
  test::WriteFileBytes(file, "<a><b>x</b></a>");
  test::ParentWindow parent;
  HWND viewer = plugin.Get<LoadW>("ListLoadW")(parent.Handle(), const_cast<wchar_t*>(file.c_str()), 0);
  ASSERT_TRUE(IsWindow(viewer));
  ASSERT_NE(RegisterLookAlikeClass(), 0);

  wchar_t text[] = L"x";
  char ansi[] = "x";
  const LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = SetUnhandledExceptionFilter(EndProgramOnFault);
  // The first class belongs to the test's own parent window, the second is the look-alike; neither
  // may be taken for a viewer.
  for (const wchar_t* className : {L"QuorinTestParent", L"QuorinViewer"}) {
    SCOPED_TRACE(std::string(className, className + wcslen(className)));
    ForeignWindow foreign(className, parent.Handle());
    ASSERT_TRUE(IsWindow(foreign.Handle()));
    // Answered like a window without a viewer.
    EXPECT_EQ(searchW(foreign.Handle(), text, 1), 1);
    EXPECT_EQ(searchA(foreign.Handle(), ansi, 1), 1);
    EXPECT_EQ(command(foreign.Handle(), 2, 0x80), 0);
    close(foreign.Handle());
    EXPECT_FALSE(IsWindow(foreign.Handle()));
  }
  SetUnhandledExceptionFilter(previousFilter);
  // Unregistered so that the name is left only to the DLL's class for later tests.
  UnregisterClassW(L"QuorinViewer", GetModuleHandleW(nullptr));

  // The viewer's own window still is one.
  EXPECT_EQ(searchW(viewer, text, 1), 0);
  close(viewer);
  EXPECT_FALSE(IsWindow(viewer));
}

std::wstring ClassName(HWND wnd) {
  wchar_t name[64] = {};
  // Names of more than 63 characters are cut; the zero-filled buffer keeps the result terminated.
  GetClassNameW(wnd, name, 64);
  return name;
}

// `text` in the ANSI code page, as the host hands 8-bit names and search texts over.
std::string Ansi(const std::wstring& text) {
  // With -1 as the length the count includes the terminating NUL, which the resize below drops
  // again.
  const int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, result.data(), length, nullptr, nullptr);
  result.resize(result.size() - 1);
  return result;
}

TEST(ExportsTest, LoadSearchAndCloseAViewer) {
  test::LoadedPlugin plugin;
  test::TempFolder folder;
  // A name and a search text whose ANSI bytes differ from their UTF-16 units (0x80 is the euro sign,
  // 0x9C the oe ligature in Windows-1252) show that the ANSI exports convert them.
  const std::wstring file = folder.File(L"price\u20ac.xml");
  test::WriteFileBytes(file,
                       "<items><item id=\"1\"><name>alpha</name></item><item id=\"2\"><name>b\xC5\x93ta</name></item></items>");
  std::string ansiName = Ansi(file);

  test::ParentWindow parent;
  // The ANSI export is given the code-page bytes of the name, and must open the same file.
  HWND viewer = plugin.Get<LoadA>("ListLoad")(parent.Handle(), ansiName.data(), 0);
  ASSERT_TRUE(IsWindow(viewer)) << "the ANSI name opens the same file";
  EXPECT_EQ(ClassName(viewer), L"QuorinViewer");
  EXPECT_EQ(GetParent(viewer), parent.Handle());

  wchar_t present[] = L"b\u0153ta";
  wchar_t absent[] = L"gamma";
  std::string ansiPresent = Ansi(present);
  auto search = plugin.Get<SearchTextW>("ListSearchTextW");
  // Flag 1 is passed with both texts; the present word gives 0, and gamma, absent from the file,
  // gives 1.
  EXPECT_EQ(search(viewer, present, 1), 0);
  EXPECT_EQ(search(viewer, absent, 1), 1);
  EXPECT_EQ(plugin.Get<SearchTextA>("ListSearchText")(viewer, ansiPresent.data(), 1), 0);
  EXPECT_EQ(plugin.Get<SendCommand>("ListSendCommand")(viewer, 1, 0), 0);

  plugin.Get<CloseWindowProc>("ListCloseWindow")(viewer);
  EXPECT_FALSE(IsWindow(viewer));
  EXPECT_EQ(search(viewer, present, 1), 1) << "a closed viewer's handle finds nothing";
}

bool HasViewerClass(HMODULE module) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  // Class lookups are per module, so this asks only for the class that the given DLL registered.
  return GetClassInfoExW(module, L"QuorinViewer", &wc) != FALSE;
}

// A host may unload a plugin and load it again: the window class goes with the DLL, so the reloaded
// DLL can register it afresh.
TEST(ExportsTest, UnloadingTheDllTakesItsWindowClass) {
  test::TempFolder folder;
  const std::wstring file = folder.File(L"a.xml");
  test::WriteFileBytes(file, "<a><b/></a>");
  test::ParentWindow parent;
  // A second round proves the reloaded DLL can register the class again after the first unload.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    HMODULE module = nullptr;
    {
      test::LoadedPlugin plugin;
      module = plugin.Module();
      HWND viewer = plugin.Get<LoadW>("ListLoadW")(parent.Handle(), const_cast<wchar_t*>(file.c_str()), 0);
      ASSERT_TRUE(IsWindow(viewer));
      plugin.Get<CloseWindowProc>("ListCloseWindow")(viewer);
      EXPECT_TRUE(HasViewerClass(module));
    }
    EXPECT_FALSE(HasViewerClass(module));
  }
}

TEST(ExportsTest, FilesThatCannotBeShownAreDeclined) {
  test::LoadedPlugin plugin;
  test::TempFolder folder;
  const std::wstring broken = folder.File(L"broken.xml");
  // The tags <b> and </a> do not match, so the file is not well-formed.
  test::WriteFileBytes(broken, "<a><b></a>");
  auto load = plugin.Get<LoadW>("ListLoadW");
  test::ParentWindow parent;
  std::wstring name = broken;
  EXPECT_EQ(load(parent.Handle(), name.data(), 0), nullptr);
  // A null name and an empty name are declined like the broken file.
  EXPECT_EQ(load(parent.Handle(), nullptr, 0), nullptr);
  wchar_t empty[] = L"";
  EXPECT_EQ(load(parent.Handle(), empty, 0), nullptr);
  // Each declined load must leave no child window under the parent.
  EXPECT_EQ(GetWindow(parent.Handle(), GW_CHILD), nullptr) << "a declined file leaves no window behind";
}

}  // namespace
}  // namespace quorin
