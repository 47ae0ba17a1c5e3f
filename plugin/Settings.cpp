#include "plugin/Settings.h"

#include <windows.h>

#include "plugin/AnsiText.h"
#include "plugin/IntegerSyntax.h"
#include "viewer/win/WideString.h"

namespace quorin {
namespace {

constexpr const char16_t* kSection = u"quorin";
constexpr DWORD kModulePathLength = 260;
constexpr DWORD kValueBufferLength = 1024;

// The host's default INI path: kept from the first call that names one until the module unloads.
std::u16string& DefaultIniPath() {
  static std::u16string path;
  return path;
}

// The module this code is linked into: the plugin DLL, or a test program that links it directly.
HMODULE OwnModule() {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&DefaultIniPath), &module);
  return module;
}

std::u16string ModulePath() {
  char16_t buffer[kModulePathLength] = {};
  const DWORD length = GetModuleFileNameW(OwnModule(), AsWide(buffer), kModulePathLength);
  return std::u16string(buffer, length < kModulePathLength ? length : kModulePathLength - 1);
}

// Replaces the extension of the file-name part by ".ini" (appends it when there is none, or when
// the name's only dot is its first character).
std::u16string WithIniExtension(std::u16string path) {
  const size_t separator = path.find_last_of(u"\\/:");
  const size_t nameStart = separator == std::u16string::npos ? 0 : separator + 1;
  const size_t dot = path.rfind(u'.');
  if (dot != std::u16string::npos && dot > nameStart) path.erase(dot);
  return path + u".ini";
}

bool IsExistingFile(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(AsWide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::u16string GetIniFilePath() {
  std::u16string besideModule = WithIniExtension(ModulePath());
  if (IsExistingFile(besideModule) || DefaultIniPath().empty()) return besideModule;
  return DefaultIniPath();
}

void SetDefaultIniPath(std::string_view ansiPath) {
  if (DefaultIniPath().empty()) DefaultIniPath() = AnsiCodePageToUtf16(ansiPath);
}

std::u16string ReadIniString(std::u16string_view key, std::u16string_view defaultValue) {
  const std::u16string path = GetIniFilePath();
  const std::u16string keyText(key);
  const std::u16string defaultText(defaultValue);
  char16_t buffer[kValueBufferLength] = {};
  GetPrivateProfileStringW(AsWide(kSection), AsWide(keyText), AsWide(defaultText), AsWide(buffer),
                           kValueBufferLength, AsWide(path));
  return std::u16string(buffer);
}

int ReadIniInt(std::u16string_view key, int defaultValue) {
  const std::string decimal = std::to_string(defaultValue);
  const std::u16string defaultText(decimal.begin(), decimal.end());
  const std::u16string value = ReadIniString(key, defaultText);
  return ParseIniInteger(IniIntegerText(value)).value_or(defaultValue);
}

void WriteIniInt(std::u16string_view key, int value) {
  const std::u16string path = GetIniFilePath();
  const std::u16string keyText(key);
  const std::string decimal = std::to_string(value);
  const std::u16string valueText(decimal.begin(), decimal.end());
  WritePrivateProfileStringW(AsWide(kSection), AsWide(keyText), AsWide(valueText), AsWide(path));
}

void InitializePluginUnit() {}

void FinalizePluginUnit() { std::u16string().swap(DefaultIniPath()); }

}  // namespace quorin
