// The words and questions of edit mode, and the rules that pick the nodes a structural edit
// touches. Plain functions over the DOM and the cell references; no window is involved.
#pragma once

#include <string>
#include <string_view>

#include "xml/Dom.h"
#include "xmlsource/XmlLossless.h"
#include "xmlsource/XmlSource.h"

namespace quorin {

// Outcome words of the edit commands, shown in the last status part.
inline constexpr std::u16string_view kStatusReadOnly = u" READ ONLY";
inline constexpr std::u16string_view kStatusEditing = u" EDITING";
inline constexpr std::u16string_view kStatusInvalidValue = u" INVALID XML VALUE";
inline constexpr std::u16string_view kStatusNoChanges = u" NO CHANGES";
inline constexpr std::u16string_view kStatusSaved = u" SAVED";
inline constexpr std::u16string_view kStatusSaveFailed = u" SAVE FAILED";
inline constexpr std::u16string_view kStatusInsertFailed = u" INSERT FAILED";
inline constexpr std::u16string_view kStatusDeleteFailed = u" DELETE FAILED";
inline constexpr std::u16string_view kStatusNothingToDelete = u" NOTHING TO DELETE";

// " EDIT MODE *", " EDIT MODE", " MODIFIED *" or empty.
std::u16string EditStateText(bool editMode, bool modified);

// The name after the last folder separator ('\', '/' or a drive's ':').
std::u16string FileNameWithoutFolder(std::u16string_view fileName);

// Save changes to "name" before closing?
std::u16string CloseQuestionText(std::u16string_view fileName);
// Delete row "name"?  (#TEXT, #CDATA, #COMMENT or the node's name)
std::u16string DeleteRowQuestionText(const xml::Node* node);
// Delete column "header" (n value(s))?
std::u16string DeleteColumnQuestionText(std::u16string_view header, int count);

// A significant child of the node is an element.
bool HasChildElements(const xml::Node* node);

// The header names the key itself, or ends with "." and the key.
bool KeyMatchesHeader(std::u16string_view header, std::u16string_view key);

// `node` is `ancestor` or lies below it (an attribute lies below its owner element).
bool IsAncestorOrSelf(const xml::Node* ancestor, const xml::Node* node);

// The node that deleting one cell of the column `header` removes: the element of an element's
// text, the attribute, or the node itself; null for a read-only cell. In a FLAT table a "v"
// attribute of a key-value element (attributes "k" and "v", no child elements) whose key the
// header names stands for its whole element.
xml::Node* ResolveCellTarget(const TXmlCellRef& ref, std::u16string_view header, bool flatActive);

// Empties every value in the subtree (attributes, text, CDATA, comments, PI data); names and
// structure stay.
void ClearCloneValues(xml::Node* node);

}  // namespace quorin
