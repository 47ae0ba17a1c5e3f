// Runs the engine's fuzz target natively over a fixed set of inputs: the seed corpus, generated
// documents and deterministic mutations of them (cut, flipped, split into a text and another
// document's DOM). A failed check in the target aborts the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tests/xmlsource/GeneratedDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void RunInput(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

std::string Mutate(std::string s, std::mt19937& rng) {
  static const char kBytes[] = {'<', '>', '&', ';', '"', '\'', '/', '!', '?', '-', ']', '[', '=', ' ', '\n', '\r', 'x', '#'};
  auto below = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  const std::size_t edits = 1 + below(4);
  for (std::size_t i = 0; i < edits && !s.empty(); ++i) {
    const std::size_t at = below(s.size());
    switch (below(4)) {
      case 0: s[at] = kBytes[below(sizeof kBytes)]; break;
      case 1: s.insert(at, 1, kBytes[below(sizeof kBytes)]); break;
      case 2: s.erase(at, 1 + below(8)); break;
      default: s.resize(at); break;
    }
  }
  return s;
}

TEST(FuzzReplay, CorpusGeneratedAndMutatedInputs) {
  const char* fixtures = std::getenv("QUORIN_FIXTURES");
  ASSERT_NE(fixtures, nullptr);
  int corpus = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(fixtures) / "xmlsource" / "corpus")) {
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    RunInput(content.str());
    ++corpus;
  }
  EXPECT_GT(corpus, 0);
  std::mt19937 rng(20261215);
  std::string previous;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    const std::string document = quorin::test::DocumentGenerator(seed).Generate();
    RunInput(document);
    for (int m = 0; m < 8; ++m) RunInput(Mutate(document, rng));
    // The text of one document with the DOM of another.
    RunInput(document + std::string(1, '\0') + previous);
    previous = document;
  }
}

}  // namespace
