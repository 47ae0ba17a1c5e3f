// The table views of a node: FLAT (when the flat level allows and the FLAT builder accepts),
// TABLE or SAME (the element children of one name as rows), else the key-value layout.
#pragma once

#include <string_view>

#include "viewer/core/TableModel.h"
#include "xml/Dom.h"

namespace quorin {

// TABLE, SAME or the key-value layout of `node` (not null). With `sameNameFilter` set, only the
// children of that name are rows and the mode is "SAME" in either layout.
TTableModel BuildPlainTableModel(const xml::Node* node, std::u16string_view sameNameFilter);

// The whole choice of view: FLAT first when `flatLevel` is 1 or 2, else BuildPlainTableModel.
TTableModel BuildTableModel(const xml::Node* node, int flatLevel, std::u16string_view sameNameFilter);

}  // namespace quorin
