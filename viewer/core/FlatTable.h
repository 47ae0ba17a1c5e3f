// The FLAT table: the children of one name flattened into one row each, the column keys being the
// paths of names down to the flat level (shown with "." between the parts).
#pragma once

#include <optional>
#include <string_view>

#include "viewer/core/TableModel.h"
#include "xml/Dom.h"

namespace quorin {

// Joins the parts of a FLAT key; the header shows it as '.'.
inline constexpr char16_t kFlatKeySeparator = u'\u0001';

// The FLAT table of `node` at `level` (1 or 2), or nothing when the builder declines: no shared
// row name (the document element may skip one or two leading elements of other names), no row, a
// row too deep at the last level, a key twice in one row, a row without fields, or a table that
// would show nothing the TABLE view does not (no nested key, no k and v pair, nothing skipped).
// With `sameNameFilter` set, the rows are the children of that name and nothing is skipped.
std::optional<TTableModel> BuildFlatTableModel(const xml::Node* node, int level,
                                               std::u16string_view sameNameFilter);

}  // namespace quorin
