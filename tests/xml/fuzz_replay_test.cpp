// Runs the reader's fuzz target natively over fixed inputs: its seeds, and every file of the W3C
// conformance suite whole and cut short. The target checks that whatever the reader accepts the
// writer turns into text that reads back to the same tree; a broken check aborts the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "xml/tools/Utf16Input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

void RunInput(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every regular file below `folder`, in a stable order.
std::vector<fs::path> FilesBelow(const fs::path& folder, const std::string& extension = {}) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ReaderFuzzReplay, Seeds) {
  const std::vector<fs::path> seeds = FilesBelow(QUORIN_XML_FUZZ_SEEDS);
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& seed : seeds) RunInput(ReadFile(seed));
}

TEST(ReaderFuzzReplay, ConformanceSuiteFilesWholeAndCut) {
  const fs::path suite = fs::path(QUORIN_XML_CONFORMANCE_DIR) / "xmlconf";
  if (!fs::is_directory(suite)) GTEST_SKIP() << "the conformance suite is missing (the conformance test fails for it)";
  std::size_t files = 0;
  for (const fs::path& file : FilesBelow(suite, ".xml")) {
    const std::string input = xml::Utf16FileToUtf8(ReadFile(file));
    RunInput(input);
    // Cut inside the document: the reader must fail cleanly wherever the text stops.
    RunInput(input.substr(0, input.size() / 2));
    RunInput(input.substr(0, input.size() * 9 / 10));
    ++files;
  }
  EXPECT_GT(files, 2000u);
}

}  // namespace
