// The grid's table model as the table builders produce it: the column captions, the cell texts,
// the cell references, the row nodes, and the view mode. The viewer moves it into its fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/FilterMatch.h"
#include "xml/Dom.h"
#include "xmlsource/XmlSource.h"

namespace quorin {

using TXmlCellRefRow = std::vector<TXmlCellRef>;
using TXmlCellRefRows = std::vector<TXmlCellRefRow>;

inline constexpr std::u16string_view kViewModeFlat = u"FLAT";
inline constexpr std::u16string_view kViewModeTable = u"TABLE";
inline constexpr std::u16string_view kViewModeSame = u"SAME";
inline constexpr std::u16string_view kViewModeSingle = u"SINGLE";

struct TTableModel {
  std::vector<std::u16string> columns;  // captions, in column order
  TCellRows cells;                      // [row][column], rows in document order
  TXmlCellRefRows cellRefs;             // parallel to cells
  std::vector<xml::Node*> rowNodes;     // the node each row stands for
  std::u16string viewMode;              // "FLAT", "TABLE", "SAME" or "SINGLE"
  bool flatActive = false;              // built by the FLAT builder
};

// Text that holds nothing above U+0020 (the empty text included).
bool IsBlankText(std::u16string_view text);

// The text content of an element (the value of other nodes), with the common case of a single
// text child taken without a second copy.
std::u16string CellTextContent(const xml::Node* node);

}  // namespace quorin
