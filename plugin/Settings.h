// The settings store: one INI file, section "quorin", read and written on every access (no cache).
#pragma once

#include <string>
#include <string_view>

#include "plugin/SettingsKeys.h"

namespace quorin {

// The INI file beside the plugin module when it exists or the host gave no default; else the host's.
std::u16string GetIniFilePath();
// Keeps the host's default INI path (ANSI code page) unless one is already kept.
void SetDefaultIniPath(std::string_view ansiPath);

std::u16string ReadIniString(std::u16string_view key, std::u16string_view defaultValue);
int ReadIniInt(std::u16string_view key, int defaultValue);
void WriteIniInt(std::u16string_view key, int value);

inline std::u16string ReadSetting(const TextSetting& setting) {
  return ReadIniString(setting.key, setting.defaultValue);
}
inline int ReadSetting(const IntSetting& setting) {
  return ReadIniInt(setting.key, setting.defaultValue);
}

void InitializePluginUnit();
void FinalizePluginUnit();

}  // namespace quorin
