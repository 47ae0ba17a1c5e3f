// The W3C XML conformance suite: every XML 1.0 (fifth edition) case that needs no external entity.
// Valid and invalid documents must be accepted (this reader does not validate), not-wf ones rejected.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "xml/Reader.h"
#include "xml/Utf.h"
#include "xml/tools/Utf16Input.h"

namespace {

using xml::Node;

// The suite's root folder comes from the QUORIN_XML_CONFORMANCE_DIR macro.
std::string SuiteDir() { return QUORIN_XML_CONFORMANCE_DIR; }

// Reads the whole file in binary mode, so line ends and encoding bytes reach the parser unchanged;
// returns false only when the file cannot be opened.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Returns the attribute's value as UTF-8, or fallback when it is absent; a present but empty
// attribute gives "" and not the fallback.
std::string Attr(const Node* e, const char16_t* name, const char* fallback = "") {
  const Node* a = e->Attribute(name);
  return a ? xml::Utf16ToUtf8(a->Value()) : fallback;
}

// Tokens are split on single spaces and must match whole: HasToken("1 5", "5") is true,
// HasToken("15", "5") is false.
bool HasToken(const std::string& list, const std::string& token) {
  std::size_t pos = 0;
  while (pos < list.size()) {
    std::size_t end = list.find(' ', pos);
    if (end == std::string::npos) end = list.size();
    if (list.compare(pos, end - pos, token) == 0) return true;
    pos = end + 1;
  }
  return false;
}

// A test's ID, its TYPE value, and the file path made from the accumulated xml:base values plus
// its URI.
struct Case {
  std::string id, type, path;
};

// Its declared encoding contradicts its bytes; the reader is only ever handed UTF-8.
const std::set<std::string> kEncodingCases = {"rmt-e2e-61", "hst-lhs-007", "hst-lhs-008"};

TEST(Conformance, W3CSuite) {
  const std::string catalogue = SuiteDir() + "/cleaned/xmlconf-flattened.xml";
  std::string bytes;
  ASSERT_TRUE(ReadFile(catalogue, bytes))
      << "the XML conformance suite is missing: " << catalogue
      << " (run scripts/deps.sh, or set QUORIN_XML_CONFORMANCE_DIR)";
  xml::ParseResult suite = xml::ParseDocument(bytes);
  ASSERT_TRUE(suite.document) << "catalogue: " << suite.error << " at " << suite.line << ":" << suite.column;

  // Walk the catalogue without recursion; xml:base of nested TESTCASES accumulates.
  std::vector<Case> selected;
  std::map<std::string, int> skipped;
  struct Frame {
    const Node* node;
    std::string base;
  };
  // Each frame carries the base path in force for its node, starting at the suite's xmlconf
  // folder.
  std::vector<Frame> stack{{suite.document->DocumentElement(), SuiteDir() + "/xmlconf/"}};
  while (!stack.empty()) {
    Frame f = stack.back();
    stack.pop_back();
    std::vector<Frame> children;
    for (const Node* c = f.node->FirstChild(); c; c = c->NextSibling()) {
      if (c->Type() != xml::NodeType::Element) continue;
      if (c->Name() == u"TESTCASES") {
        // Bases are joined by plain concatenation, so each nested xml:base adds to its parent's
        // path.
        children.push_back({c, f.base + Attr(c, u"xml:base")});
      } else if (c->Name() == u"TEST") {
        Case tc{Attr(c, u"ID"), Attr(c, u"TYPE"), f.base + Attr(c, u"URI")};
        std::string rec = Attr(c, u"RECOMMENDATION", "XML1.0");
        std::string edition = Attr(c, u"EDITION");
        std::string version = Attr(c, u"VERSION");
        // The skip reasons are tried in order, so a skipped test is counted only under the first
        // one that applies.
        if (Attr(c, u"ENTITIES", "none") != "none")
          ++skipped["needs external entities"];
        else if (rec.rfind("XML1.0", 0) != 0)
          ++skipped["recommendation " + rec];
        else if (!edition.empty() && !HasToken(edition, "5"))
          ++skipped["earlier editions only"];
        else if (!version.empty() && !HasToken(version, "1.0"))
          ++skipped["other version"];
        else if (tc.type == "error")
          ++skipped["optional errors"];
        else if (kEncodingCases.count(tc.id))
          ++skipped["declared encoding contradicts the bytes"];
        else
          selected.push_back(tc);
      }
    }
    // Children are pushed in reverse so they are popped, and their tests selected, in catalogue
    // order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }

  int passed = 0;
  std::vector<std::string> failures;
  for (const Case& tc : selected) {
    std::string input;
    if (!ReadFile(tc.path, input)) {
      failures.push_back(tc.id + ": cannot read " + tc.path);
      continue;
    }
    // Each file passes through Utf16FileToUtf8 first, since ParseDocument is handed UTF-8.
    xml::ParseResult r = xml::ParseDocument(xml::Utf16FileToUtf8(input));
    bool accepted = r.document != nullptr;
    // Every type except not-wf must be accepted, valid and invalid alike.
    bool wantAccepted = tc.type != "not-wf";
    if (accepted == wantAccepted) {
      ++passed;
    } else {
      failures.push_back(tc.id + " (" + tc.type + "): " +
                         (accepted ? std::string("accepted") :
                                     "rejected at " + std::to_string(r.line) + ":" + std::to_string(r.column) + ": " + r.error) +
                         "  " + tc.path);
    }
  }

  int skippedTotal = 0;
  for (const auto& [why, n] : skipped) skippedTotal += n;
  std::printf("conformance: %zu selected, %d passed, %zu failed; %d skipped:\n", selected.size(), passed,
              failures.size(), skippedTotal);
  for (const auto& [why, n] : skipped) std::printf("  %5d %s\n", n, why.c_str());
  for (const std::string& f : failures) ADD_FAILURE() << f;
  // The count pins the selection, so a change in the catalogue or in the skip rules fails the test
  // even when every case passes.
  EXPECT_EQ(selected.size(), 1676u);
}

}  // namespace
