// Colouring the Text tab: which syntax spans meet the lines in view and where they fall in the shown
// text. The rich edit shows a slice of the source laid out by BuildDisplayText; the two position
// maps carry offsets between the slice and the source. Portable: the window code applies the runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "xmlsource/XmlDisplay.h"
#include "xmlsource/XmlSource.h"

namespace quorin {

// The source offset shown at a display position: `displayFrom` without a map, else the map's entry
// with the position clamped to it.
std::int32_t MapDisplayToSource(const TIntegerArray& displayToSource, std::int32_t displayFrom,
                                std::int32_t displayPos);

// The first span that can reach `srcStart`: the lowest index whose start is not below it, then back
// over the spans just before it that still end after it. The step back stops at the first earlier
// span that ends at or before `srcStart`, so a tag holding that span is not reached.
std::size_t FindFirstSpanInView(const TXmlSyntaxSpans& spans, std::int32_t srcStart);

// One stretch of the shown text to colour: display positions, exclusive end.
struct TColorRun {
  std::int32_t DispStart;
  std::int32_t DispEnd;
  TXmlSyntaxKind Kind;
};

// The slice shown and its maps, as the Text tab keeps them.
struct TDisplaySlice {
  const TIntegerArray& DisplayToSource;
  const TIntegerArray& SourceToDisplay;
  std::int32_t DisplayFrom;
};

// The runs to colour, in span order, for the display range [dispStart, dispEnd): every span from
// the first in view up to the first that starts at or beyond the view's source end, clipped to the
// slice and to the view; spans that map to no shown character are left out. Empty when the range
// is empty or the slice has no map.
std::vector<TColorRun> BuildColorRuns(const TXmlSyntaxSpans& spans, const TDisplaySlice& slice,
                                      std::int32_t dispStart, std::int32_t dispEnd);

}  // namespace quorin
