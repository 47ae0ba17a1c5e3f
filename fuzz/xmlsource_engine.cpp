// Fuzz target of the source text engine: BuildSourceSpans, BuildDisplayText and the lossless edits
// over arbitrary text, with the DOM of the same text (when it parses) or of another one.
//
// Input: an optional NUL byte splits the text shown to the engine from the text the DOM is parsed
// from; without one both are the same, and then every successful edit must be lossless: the new
// text parses to a tree equal to the DOM after the matching change. The last bytes steer the edits.
// Bytes FE and FF also stand for unpaired surrogates kept in the text, U+FFFD in the DOM.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/xmlsource/TreeOutline.h"
#include "xml/Reader.h"
#include "xml/Utf.h"
#include "xmlsource/XmlDisplay.h"
#include "xmlsource/XmlLossless.h"
#include "xmlsource/XmlSource.h"

namespace {

using namespace quorin;
using xml::Node;
using xml::NodeType;

#define FUZZ_CHECK(cond)                                                          \
  do {                                                                            \
    if (!(cond)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                               \
    }                                                                             \
  } while (0)

void CheckSpans(std::u16string_view text, const xml::Document* doc, const TXmlSyntaxSpans& syntax,
                const TXmlNodeSpans& nodes) {
  const auto n = static_cast<std::int32_t>(text.size());
  std::int32_t lastStart = -1;
  std::int32_t lastEnd = 0;
  std::int32_t tagStart = -1;
  std::int32_t tagEnd = -1;
  for (const TXmlSyntaxSpan& s : syntax) {
    FUZZ_CHECK(s.StartPos < s.EndPos && s.EndPos <= n && s.StartPos >= lastStart);
    if (s.Kind == TXmlSyntaxKind::skString) {
      FUZZ_CHECK(s.StartPos >= tagStart && s.EndPos <= tagEnd);
    } else {
      FUZZ_CHECK(s.StartPos >= lastEnd);
      lastEnd = s.EndPos;
      tagStart = s.Kind == TXmlSyntaxKind::skTag ? s.StartPos : -1;
      tagEnd = s.Kind == TXmlSyntaxKind::skTag ? s.EndPos : -1;
    }
    lastStart = s.StartPos;
  }
  if (doc == nullptr) {
    FUZZ_CHECK(nodes.empty());
    return;
  }
  FUZZ_CHECK(!nodes.empty() && nodes[0].Node == doc->Root() && nodes[0].StartPos == 0 && nodes[0].EndPos == n);
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    FUZZ_CHECK(nodes[i].Node != nullptr && nodes[i].Node->OwnerDocument() == doc);
    FUZZ_CHECK(0 <= nodes[i].StartPos && nodes[i].StartPos < nodes[i].EndPos && nodes[i].EndPos <= n);
    if (i > 1) FUZZ_CHECK(nodes[i - 1].StartPos < nodes[i].StartPos);
  }
}

void CheckDisplay(std::u16string_view text, std::int32_t from, std::int32_t to) {
  std::u16string display;
  TIntegerArray toSource;
  TIntegerArray toDisplay;
  BuildDisplayText(text, from, to, display, toSource, toDisplay);
  std::size_t positions = 0;
  for (std::size_t i = 0; i < display.size(); ++i)
    positions += !(display[i] == u'\n' && i > 0 && display[i - 1] == u'\r');
  FUZZ_CHECK(toSource.size() == positions);
  FUZZ_CHECK(!toDisplay.empty() && toDisplay.back() == static_cast<std::int32_t>(positions));
  const std::int32_t start = from < 0 ? 0 : from;
  for (std::size_t k = 0; k + 1 < toDisplay.size(); ++k) {
    const std::int32_t pos = toDisplay[k];
    if (pos < 0) continue;
    FUZZ_CHECK(static_cast<std::size_t>(pos) < positions);
    // A line feed after a carriage return shares its position.
    const std::int32_t src = start + static_cast<std::int32_t>(k);
    const std::int32_t shown = toSource[static_cast<std::size_t>(pos)];
    FUZZ_CHECK(shown == src || (text[static_cast<std::size_t>(src)] == u'\n' && shown == src - 1));
  }
  for (std::int32_t s : toSource) FUZZ_CHECK(s >= 0 && s < static_cast<std::int32_t>(text.size()));
}

std::vector<Node*> Candidates(xml::Document& doc) {
  std::vector<Node*> out;
  std::vector<Node*> stack{doc.Root()};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    out.push_back(n);
    for (std::size_t i = 0; i < n->AttributeCount(); ++i) out.push_back(n->AttributeAt(i));
    for (Node* c = n->LastChild(); c != nullptr; c = c->PreviousSibling()) stack.push_back(c);
  }
  return out;
}

void RemoveFromDom(Node* node) {
  if (node->Type() == NodeType::Attribute) node->OwnerElement()->RemoveAttribute(node->Name());
  else if (node->Parent() != nullptr) node->Parent()->RemoveChild(node);
}

// The new text of a successful edit, with the DOM changed to match, parses to an equal tree.
void CheckLossless(std::u16string_view oldText, const std::u16string& newText, const xml::Document& changed,
                   int op) {
  xml::ParseResult reparsed = xml::ParseDocument(xml::Utf16ToUtf8(newText));
  const std::string expected = test::Outline(changed.Root());
  const std::string actual = reparsed.document != nullptr ? test::Outline(reparsed.document->Root()) : reparsed.error;
  if (actual != expected)
    std::fprintf(stderr, "edit %d\nold text:\n%s\nnew text:\n%s\nDOM:\n%s\nreparsed:\n%s\n", op,
                 xml::Utf16ToUtf8(oldText).c_str(), xml::Utf16ToUtf8(newText).c_str(), expected.c_str(),
                 actual.c_str());
  FUZZ_CHECK(actual == expected);
}

// The viewer's road to a value edit (the span of the edited node alone, the text rewritten in
// place) accepts and writes what ReplaceCellValueText does over all spans; the walk for one node's
// span gives that node the entry of the whole walk.
void CheckCellEditRoad(const std::u16string& text, xml::Document& doc, const TXmlNodeSpans& spans, Node* node,
                       std::u16string_view value) {
  TXmlNodeSpans one;
  BuildNodeSpanOf(text, &doc, node, one);
  std::int32_t wholeStart = 0, wholeEnd = 0, oneStart = 0, oneEnd = 0;
  FUZZ_CHECK(FindNodeSpan(one, node, oneStart, oneEnd) == FindNodeSpan(spans, node, wholeStart, wholeEnd));
  FUZZ_CHECK(oneStart == wholeStart && oneEnd == wholeEnd);

  const TXmlCellRef ref = MakeCellRef(node);
  std::u16string copied;
  const bool accepted = ReplaceCellValueText(text, spans, ref, value, copied);
  BuildCellValueSpans(text, &doc, ref, one);
  std::u16string inPlace = text;
  if (value.size() % 2 == 0) inPlace.reserve(inPlace.size() + 16);
  TTextEdit edit;
  FUZZ_CHECK(PrepareCellValueEdit(inPlace, one, ref, value, edit) == accepted);
  if (!accepted) return;
  ApplyTextEdit(inPlace, edit);
  FUZZ_CHECK(inPlace == copied);
}

// One edit on a fresh parse of `utf8`, steered by `op` and `pick`.
void EditOnce(std::string_view utf8, const std::u16string& text, std::uint8_t op, std::uint8_t pick,
              std::u16string_view value) {
  xml::ParseResult parsed = xml::ParseDocument(utf8);
  if (parsed.document == nullptr) return;
  xml::Document& doc = *parsed.document;
  TXmlSyntaxSpans syntax;
  TXmlNodeSpans spans;
  BuildSourceSpans(text, &doc, syntax, spans);
  std::vector<Node*> nodes = Candidates(doc);
  Node* node = nodes[pick % nodes.size()];
  Node* other = nodes[(pick * 7u + op) % nodes.size()];
  std::u16string out;
  bool ok = false;
  switch (op % 4) {
    case 0: {
      const TXmlCellRef ref = MakeCellRef(node);
      ok = ReplaceCellValueText(text, spans, ref, value, out);
      if (ok) FUZZ_CHECK(SetCellNodeValue(ref, value));
      break;
    }
    case 1:
      ok = DeleteNodeText(text, spans, node, out);
      if (ok) RemoveFromDom(node);
      break;
    case 2: {
      ok = DeleteNodesText(text, spans, {node, other, nullptr}, out);
      if (ok) {
        RemoveFromDom(node);
        if (other != node) RemoveFromDom(other);
      }
      break;
    }
    default: {
      if (node->Type() == NodeType::Attribute || node->Parent() == nullptr) return;
      Node* copy = (op & 4) != 0 ? doc.ImportNode(other) : doc.CreateComment(value);
      if (copy == nullptr || copy->Type() == NodeType::Attribute) return;
      ok = InsertNodeTextAfter(text, spans, node, copy, out);
      if (ok) FUZZ_CHECK(node->Parent()->InsertBefore(copy, node->NextSibling()) == copy);
      break;
    }
  }
  if (!ok) {
    FUZZ_CHECK(out == text);
    return;
  }
  CheckLossless(text, out, doc, op % 4);
}

// The text of a UTF-16 file keeps unpaired surrogates where the reader was given U+FFFD. Bytes FE
// and FF, never part of UTF-8, stand for a high and a low surrogate in `text`; `utf8` is what the
// reader is given for it. False when the source has none.
bool WithSurrogates(std::string_view source, std::string& utf8, std::u16string& text) {
  if (source.find_first_of("\xFE\xFF") == std::string_view::npos) return false;
  text.clear();
  for (std::size_t from = 0; from <= source.size();) {
    const std::size_t at = source.find_first_of("\xFE\xFF", from);
    xml::AppendUtf8AsUtf16(source.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from),
                           text);
    if (at == std::string_view::npos) break;
    text += source[at] == '\xFE' ? u'\xD800' : u'\xDC00';
    from = at + 1;
  }
  utf8 = xml::Utf16ToUtf8(text);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64 * 1024) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  const std::string_view source = input.substr(0, split);
  const std::string_view domSource = split == std::string_view::npos ? source : input.substr(split + 1);
  const std::u16string text = xml::Utf8ToUtf16(source);

  xml::ParseResult parsed = xml::ParseDocument(domSource);
  TXmlSyntaxSpans syntax;
  TXmlNodeSpans spans;
  BuildSourceSpans(text, parsed.document.get(), syntax, spans);
  CheckSpans(text, parsed.document.get(), syntax, spans);
  BuildSourceSpans(text, nullptr, syntax, spans);
  CheckSpans(text, nullptr, syntax, spans);
  BuildSourceSpans(text, parsed.document.get(), syntax, spans);

  // Display text of the whole text, of some node spans and of a range taken from the input.
  CheckDisplay(text, 0, static_cast<std::int32_t>(text.size()));
  for (std::size_t i = 0; i < spans.size() && i < 16; ++i) CheckDisplay(text, spans[i].StartPos, spans[i].EndPos);
  if (size >= 2) CheckDisplay(text, static_cast<std::int8_t>(data[0]), data[1]);

  // Edits against a DOM that may not fit the text: refusals must give the text back, and nothing
  // may crash or step outside the text.
  if (parsed.document != nullptr) {
    const std::u16string value = xml::Utf8ToUtf16(input.substr(size / 2, 6));
    // Each of these walks the text: a few nodes are enough to keep a run quick.
    const std::vector<Node*> candidates = Candidates(*parsed.document);
    for (std::size_t i = 0; i < candidates.size() && i < 32; ++i)
      CheckCellEditRoad(text, *parsed.document, spans, candidates[(i * 7919u) % candidates.size()], value);
    for (Node* node : candidates) {
      std::u16string out;
      if (!ReplaceCellValueText(text, spans, MakeCellRef(node), value, out)) FUZZ_CHECK(out == text);
      if (!DeleteNodeText(text, spans, node, out)) FUZZ_CHECK(out == text);
      if (!InsertNodeTextAfter(text, spans, node, parsed.document->Root()->FirstChild(), out)) FUZZ_CHECK(out == text);
      NodeAtSourcePos(spans, static_cast<std::int32_t>(out.size() % (text.size() + 1)));
    }
  }

  // Lossless edits of a text and its own DOM, also with unpaired surrogates in the text.
  if (split == std::string_view::npos && size >= 4) {
    const std::u16string value = xml::Utf8ToUtf16(input.substr(size - 4 < 8 ? 0 : size - 8, 4));
    for (std::size_t k = 0; k < 6 && k + 1 < size; ++k)
      EditOnce(source, text, data[size - 1 - k], data[(k * 31) % size], value);
    std::string readerUtf8;
    std::u16string kept;
    if (WithSurrogates(source, readerUtf8, kept)) {
      for (std::size_t k = 0; k < 6 && k + 1 < size; ++k)
        EditOnce(readerUtf8, kept, data[size - 1 - k], data[(k * 31) % size], value);
    }
  }
  return 0;
}
