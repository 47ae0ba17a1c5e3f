// Lossless text edits: the new source text for one change of the DOM, rewriting only the characters
// of the node concerned. Every routine takes the source text and the node spans built for exactly
// that text and DOM, leaves the DOM alone (the caller changes it in step after a success) and gives
// the new text through the last parameter; on false that is the given text unchanged. The spans no
// longer fit the new text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xml/Dom.h"
#include "xmlsource/XmlSource.h"

namespace quorin {

struct TDeleteRange {
  std::int32_t StartPos;
  std::int32_t EndPos;
};
using TDeleteRanges = std::vector<TDeleteRange>;

// Nodes to delete together; null entries mean nothing.
using TDOMNodeArray = std::vector<xml::Node*>;

// Writes `value` (unescaped, as the DOM will hold it) as the reference's node value. False when the
// node has no span, an attribute is not found in its start tag, or the value cannot stand in its
// construct ("]]>" in CDATA, "--" or a final "-" in a comment, "?>" or leading blanks in a processing
// instruction, a line-end character that the reader would turn into something else, or a character
// XML does not allow).
bool ReplaceCellValueText(std::u16string_view text, const TXmlNodeSpans& spans, const TXmlCellRef& ref,
                          std::u16string_view value, std::u16string& newText);

// ReplaceCellValueText as an edit of the text itself, for a caller that changes the DOM in step: the
// stretch replaced and its new text, prepared so that applying it cannot fail. Where the text has
// room for the new value it is rewritten in place, which spares a copy of the whole text; otherwise
// the new text is built here (NewText).
struct TTextEdit {
  std::size_t StartPos = 0;
  std::size_t EndPos = 0;
  std::u16string Fragment;
  std::u16string NewText;
};
// False where ReplaceCellValueText refuses. May throw std::bad_alloc; nothing is changed then.
bool PrepareCellValueEdit(const std::u16string& text, const TXmlNodeSpans& spans, const TXmlCellRef& ref,
                          std::u16string_view value, TTextEdit& edit);
// The prepared edit of this same text: afterwards it is what ReplaceCellValueText gives.
void ApplyTextEdit(std::u16string& text, TTextEdit& edit) noexcept;

// The node spans ReplaceCellValueText reads for `ref` (BuildNodeSpanOf of the node whose text it
// rewrites, an attribute's owner element), for far less than all spans cost: with them it gives
// what it gives with all of them.
void BuildCellValueSpans(std::u16string_view text, xml::Document* document, const TXmlCellRef& ref,
                         TXmlNodeSpans& spans);

// Deletes an attribute (with the blanks before it) or a node with a span, together with its line
// when it stands on one of its own; blanks next to it are taken only where no text node owns them.
bool DeleteNodeText(std::u16string_view text, const TXmlNodeSpans& spans, xml::Node* node,
                    std::u16string& newText);

// All or nothing; refused when a node has no range or two ranges overlap or touch.
bool DeleteNodesText(std::u16string_view text, const TXmlNodeSpans& spans, const TDOMNodeArray& nodes,
                     std::u16string& newText);

// Inserts the serialised `newNode` right after `reference`, on a line of its own with the
// reference's indentation when the reference stands on an indented line or begins one.
bool InsertNodeTextAfter(std::u16string_view text, const TXmlNodeSpans& spans, xml::Node* reference,
                         xml::Node* newNode, std::u16string& newText);

// Helpers of the edits, also useful to their callers.

// "&", "<" and ">" as references; a carriage return as "&#13;", which the reader would otherwise
// turn into a line feed.
std::u16string EscapeXmlText(std::u16string_view value);
// EscapeXmlText, the quote character in use as "&quot;" or "&apos;", and tab, line feed and
// carriage return as character references (the reader turns them into spaces otherwise).
std::u16string EscapeXmlAttr(std::u16string_view value, char16_t quote);
// Compact form of a node and its descendants, attributes in the DOM's order and in quotation marks.
// Empty for a node without a serialised form (attribute, document, document type) or holding a
// value that cannot be written (see ReplaceCellValueText).
std::u16string SerializeNode(const xml::Node* node);
// CR LF when the first line feed of the text follows a carriage return, else LF.
std::u16string_view DetectLineBreak(std::u16string_view text);
// The run of tabs and spaces that begins the line holding `offset`.
std::u16string_view LineIndentAt(std::u16string_view text, std::int32_t offset);

// The value of an attribute inside its owner element's start tag: between the quote characters.
bool FindAttrValueRange(std::u16string_view text, const TXmlNodeSpans& spans, const xml::Node* attribute,
                        std::int32_t& valueStart, std::int32_t& valueEnd, char16_t& quote);
// The whole attribute with the blanks before it.
bool FindAttrRange(std::u16string_view text, const TXmlNodeSpans& spans, const xml::Node* attribute,
                   std::int32_t& startPos, std::int32_t& endPos);

}  // namespace quorin
