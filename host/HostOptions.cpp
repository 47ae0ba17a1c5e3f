/*
 * Turns the host's wide command-line arguments into HostOptions in one left-to-right pass. Each
 * recognised option takes the next argument as its value, and anything not starting with "--" is
 * collected as a positional. The first problem ends the parse with an error text, and exactly two
 * positionals, the plugin and the file, must remain.
 */
#include "host/HostOptions.h"

#include <cwchar>

namespace quorin_host {
namespace {

// Keeps ASCII characters and turns every other one into '?', so L"C:\\dé" becomes "C:\\d?".
std::string Narrow(const std::wstring& text) {
  std::string result;
  for (wchar_t c : text) result += c < 128 ? static_cast<char>(c) : '?';
  return result;
}

}  // namespace

std::wstring ParseHostOptions(const std::vector<std::wstring>& args, HostOptions& options) {
  std::vector<std::wstring> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    // Checked before the value test because it takes no value, so it may come last.
    if (arg == L"--time-open") {
      options.timeOpen = true;
      continue;
    }
    const bool hasValue = i + 1 < args.size();
    // This test runs before the option name is looked at, so an unknown option in last place also
    // reads as a missing value.
    if (arg.rfind(L"--", 0) == 0 && !hasValue) return L"missing value after " + arg;
    if (arg == L"--flags") {
      // Base 0 lets wcstol read a 0x prefix as hex and a leading 0 as octal, so "0x80" and "128"
      // give the same flags.
      options.showFlags = static_cast<int>(std::wcstol(args[++i].c_str(), nullptr, 0));
    } else if (arg == L"--ini") {
      options.defaultIniPath = Narrow(args[++i]);
    } else if (arg == L"--search") {
      options.searchText = args[++i];
    } else if (arg == L"--search-flags") {
      options.searchFlags = static_cast<int>(std::wcstol(args[++i].c_str(), nullptr, 0));
    } else if (arg == L"--close-after") {
      options.closeAfterMs = static_cast<int>(std::wcstol(args[++i].c_str(), nullptr, 10));
    } else if (arg == L"--size") {
      const std::wstring& size = args[++i];
      wchar_t* end = nullptr;
      options.width = static_cast<int>(std::wcstol(size.c_str(), &end, 10));
      // For "800x600", end stops at 'x' and height reads 600; without an 'x', height is 0 and the
      // check below fails.
      options.height = (end && *end == L'x') ? static_cast<int>(std::wcstol(end + 1, nullptr, 10)) : 0;
      if (options.width <= 0 || options.height <= 0) return L"--size wants WIDTHxHEIGHT";
    } else if (arg.rfind(L"--", 0) == 0) {
      return L"unknown option " + arg;
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return L"usage: quorin-host PLUGIN FILE [options]";
  options.pluginPath = positional[0];
  options.filePath = positional[1];
  return {};
}

}  // namespace quorin_host
