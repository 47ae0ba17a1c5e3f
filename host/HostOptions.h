// The host's command line.
#pragma once

#include <string>
#include <vector>

namespace quorin_host {

struct HostOptions {
  std::wstring pluginPath;      // the plugin DLL
  std::wstring filePath;        // the file to view
  int showFlags = 0;            // 0x80: the host is dark; 0x100: native controls drawn dark
  std::string defaultIniPath;   // handed over by ListSetDefaultParams (ANSI)
  std::wstring searchText;      // passed to ListSearchTextW after loading, when not empty
  int searchFlags = 1;          // find first
  int closeAfterMs = 0;         // closes itself after this long (0: stays until closed)
  bool timeOpen = false;        // prints how long the plugin took to open the file and paint it first
  int width = 1000;
  int height = 700;
};

// Parses: PLUGIN FILE [--flags N] [--ini PATH] [--search TEXT] [--search-flags N]
//         [--close-after MS] [--size WxH] [--time-open]. Returns an error text, empty on success.
std::wstring ParseHostOptions(const std::vector<std::wstring>& args, HostOptions& options);

}  // namespace quorin_host
