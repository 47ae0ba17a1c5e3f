// A tree written as an indented outline, as the reader would build it from a serialisation: blank
// text nodes left out, adjacent text joined. Two trees the reader cannot tell apart have the same
// outline. Used by the tests and the fuzz target of the source text engine.
#pragma once

#include <string>
#include <vector>

#include "xml/Dom.h"
#include "xml/Utf.h"

namespace quorin::test {

inline std::string Outline(const xml::Node* root) {
  std::string out;
  struct Item { const xml::Node* node; int depth; };
  std::vector<Item> stack;
  auto pushChildren = [&stack](const xml::Node* parent, int depth) {
    std::vector<const xml::Node*> kids;
    for (const xml::Node* c = parent->FirstChild(); c != nullptr; c = c->NextSibling()) kids.push_back(c);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back({*it, depth});
  };
  pushChildren(root, 0);
  std::u16string pendingText;
  int pendingDepth = 0;
  auto flush = [&]() {
    bool blank = true;
    for (char16_t c : pendingText) blank = blank && c <= u' ';
    if (!blank) out += std::string(static_cast<std::size_t>(pendingDepth) * 2, ' ') + "text " + xml::Utf16ToUtf8(pendingText) + "\n";
    pendingText.clear();
  };
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    const xml::Node* n = item.node;
    if (n->Type() == xml::NodeType::Text) {
      if (!pendingText.empty() && pendingDepth != item.depth) flush();
      pendingText += n->Value();
      pendingDepth = item.depth;
      // Text followed by anything other than text (or the end of its parent) ends the run.
      if (n->NextSibling() == nullptr || n->NextSibling()->Type() != xml::NodeType::Text) flush();
      continue;
    }
    std::string line = std::string(static_cast<std::size_t>(item.depth) * 2, ' ') +
                       std::to_string(n->TypeNumber()) + " " + xml::Utf16ToUtf8(n->Name());
    if (n->Type() != xml::NodeType::Element) line += " [" + xml::Utf16ToUtf8(n->Value()) + "]";
    for (std::size_t i = 0; i < n->AttributeCount(); ++i)
      line += " @" + xml::Utf16ToUtf8(n->AttributeAt(i)->Name()) + "=" + xml::Utf16ToUtf8(n->AttributeAt(i)->Value());
    out += line + "\n";
    pushChildren(n, item.depth + 1);
  }
  return out;
}

}  // namespace quorin::test
