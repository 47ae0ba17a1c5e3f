// Source spans and cell references: ties the decoded source text of a document to its DOM.
//
// BuildSourceSpans walks the text once and yields syntax spans (for colouring) and node spans (the
// stretch of text each DOM node occupies, which is what lossless edits rewrite). Offsets are 0-based
// UTF-16 code-unit positions; every range has an exclusive end. Nothing here keeps state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/Dom.h"

namespace quorin {

enum class TXmlSyntaxKind : std::uint8_t {
  skTag = 0,      // a whole markup construct (tag, PI, XML declaration, other "<!" declaration)
  skString = 1,   // a quoted run inside a construct, quotes included
  skValue = 2,    // a non-blank run of text between constructs, with its blanks
  skCData = 3,    // a CDATA section with its delimiters
  skComment = 4,  // a comment with its delimiters
};

struct TXmlSyntaxSpan {
  std::int32_t StartPos;
  std::int32_t EndPos;
  TXmlSyntaxKind Kind;
};
// Ascending by StartPos; only skString spans overlap, each inside (and after) its skTag span.
using TXmlSyntaxSpans = std::vector<TXmlSyntaxSpan>;

struct TXmlNodeSpan {
  xml::Node* Node;  // never null; not owned
  std::int32_t StartPos;
  std::int32_t EndPos;
};
// Entry 0 is the document over the whole text; the rest in document order, one per node at most.
using TXmlNodeSpans = std::vector<TXmlNodeSpan>;

enum class TXmlCellKind : std::uint8_t {
  ckNone = 0,  // read-only cell
  ckAttribute = 1,
  ckText = 2,
  ckComment = 3,
  ckCData = 4,
  ckProcessingInstruction = 5,
  ckElementText = 6,  // an element whose only child is one text or CDATA node; Node is that child
};

struct TXmlCellRef {
  TXmlCellKind Kind = TXmlCellKind::ckNone;
  xml::Node* Node = nullptr;  // null for ckNone; not owned
};

// Replaces both outputs. `document` may be null: then only syntax spans are made.
// A text run gets a node span only when it is provably that text node's text (its character and
// predefined references decoded, line ends normalised, equal to the node's value); runs holding
// references to other entities, and the markup their expansion produced, get none, so no edit can
// reach them.
void BuildSourceSpans(std::u16string_view text, xml::Document* document, TXmlSyntaxSpans& syntaxSpans,
                      TXmlNodeSpans& nodeSpans);

// The node spans an edit of `node` reads, for far less than BuildSourceSpans costs: the document's
// entry and the entry of `node`, each as BuildSourceSpans gives it (no entry for `node` where that
// has none). No syntax span is made, and the walk of the text ends where the entry of `node` is
// final; a text edited once the spans are built needs them built again anyway.
void BuildNodeSpanOf(std::u16string_view text, xml::Document* document, const xml::Node* node,
                     TXmlNodeSpans& nodeSpans);

// The first entry of `node`; false with both positions 0 when there is none.
bool FindNodeSpan(const TXmlNodeSpans& spans, const xml::Node* node, std::int32_t& startPos,
                  std::int32_t& endPos);

// The node of the smallest span holding `offset` (the first of equal lengths), or null.
xml::Node* NodeAtSourcePos(const TXmlNodeSpans& spans, std::int32_t offset);

TXmlCellRef MakeCellRef(xml::Node* node);

// The value of the reference's node (whatever its kind says); empty without a node.
std::u16string GetCellNodeValue(const TXmlCellRef& ref);

// Sets the DOM value only (the caller rewrites the text first); false for ckNone or no node.
bool SetCellNodeValue(const TXmlCellRef& ref, std::u16string_view value);

}  // namespace quorin
