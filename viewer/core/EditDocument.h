// Edits that change the source text and the DOM in step: the text is rewritten first through the
// lossless engine, and only when that succeeds the DOM changes at the same place. A refused edit
// changes neither. `spans` must belong to `source` and its DOM (for a value, those that
// BuildCellValueSpans makes for its reference are enough); after a success they no longer fit and
// the caller builds them anew.
#pragma once

#include <string>
#include <string_view>

#include "xml/Dom.h"
#include "xmlsource/XmlLossless.h"
#include "xmlsource/XmlSource.h"

namespace quorin {

enum class TValueCommit {
  Unchanged,    // the node already holds the value; nothing changed
  Written,      // text and node hold the new value
  TextRefused,  // the value cannot stand there (or the node has no place in the text)
  DomRefused,   // the node does not take the value; the text was left as it was
  ReadOnly,     // the cell edits nothing
};

// Writes `value` into the text and into the reference's node.
TValueCommit CommitValueInStep(std::u16string& source, const TXmlNodeSpans& spans, const TXmlCellRef& ref,
                               std::u16string_view value);

enum class TInsertOutcome {
  NotAnElementRow,  // the row is no element with a parent
  DocumentElement,  // a document takes no second element
  Refused,          // the engine could not place the copy in the text
  Inserted,
};

// Places an emptied deep copy of `row` right after it, in the text and in the DOM; `clone` is the
// copy when inserted, else null.
TInsertOutcome InsertRowCopyInStep(std::u16string& source, const TXmlNodeSpans& spans, xml::Node* row,
                                   xml::Node*& clone);

// The node a deleted row leaves behind: an attribute's owner element, any other node's parent;
// null for the document, a detached node or null.
xml::Node* RowDeletionParent(const xml::Node* node);

// Deletes one node (an attribute with the blanks before it, another node with its line).
bool DeleteNodeInStep(std::u16string& source, const TXmlNodeSpans& spans, xml::Node* node);

// Deletes all the nodes or none; null entries are passed over.
bool DeleteNodesInStep(std::u16string& source, const TXmlNodeSpans& spans, const TDOMNodeArray& nodes);

// The DOM side of a deletion: an attribute leaves its owner element by name, another node its
// parent. Nothing happens to a detached node.
void RemoveNodeFromDom(xml::Node* node);

}  // namespace quorin
