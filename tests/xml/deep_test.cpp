// A document nested 100 000 levels deep loads, clones, serialises and is freed without
// exhausting the stack: nothing in the reader, the DOM or the writer recurses on depth.
#include <gtest/gtest.h>

#include <string>

#include "xml/Dom.h"
#include "xml/Reader.h"
#include "xml/Writer.h"

namespace {

constexpr int kDepth = 100000;

std::string DeepDocument() {
  std::string s;
  s.reserve(kDepth * 12);
  for (int i = 0; i < kDepth; ++i) s += "<e a='1'>";
  s += "leaf";
  for (int i = 0; i < kDepth; ++i) s += "</e>";
  return s;
}

TEST(Deep, HundredThousandLevels) {
  const std::string text = DeepDocument();
  xml::ParseResult r = xml::ParseDocument(text);
  ASSERT_TRUE(r.document) << r.error;
  const xml::Node* root = r.document->DocumentElement();
  EXPECT_EQ(root->TextContent(), u"leaf");

  int depth = 0;
  const xml::Node* n = root;
  while (n->FirstChild() && n->FirstChild()->Type() == xml::NodeType::Element) {
    n = n->FirstChild();
    ++depth;
  }
  EXPECT_EQ(depth, kDepth - 1);

  // Import into a fresh document, then clone within it.
  auto copy = std::make_unique<xml::Document>();
  xml::Node* imported = copy->ImportNode(root);
  ASSERT_TRUE(copy->Root()->AppendChild(imported));
  xml::Node* clone = copy->CloneNode(imported);
  ASSERT_TRUE(clone);
  r.document.reset();  // freeing the original

  std::string out = xml::SerializeNode(*clone);
  std::string expected;
  expected.reserve(text.size());
  for (int i = 0; i < kDepth; ++i) expected += "<e a=\"1\">";
  expected += "leaf";
  for (int i = 0; i < kDepth; ++i) expected += "</e>";
  EXPECT_EQ(out, expected);

  xml::ParseResult again = xml::ParseDocument(xml::SerializeDocument(*copy));
  ASSERT_TRUE(again.document) << again.error;
  copy.reset();
}

TEST(Deep, UnclosedDeepDocumentFailsCleanly) {
  std::string text;
  for (int i = 0; i < kDepth; ++i) text += "<e>";
  xml::ParseResult r = xml::ParseDocument(text);
  EXPECT_FALSE(r.document);
  EXPECT_NE(r.error.find("not closed"), std::string::npos) << r.error;
}

}  // namespace
