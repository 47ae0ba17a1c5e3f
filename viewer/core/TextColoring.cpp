/*
 * Colours the view by mapping its display range to source offsets, finding the first syntax span
 * that can reach them, and clipping each span met to display runs through the source-to-display
 * map.
 */
#include "viewer/core/TextColoring.h"

#include <algorithm>

namespace quorin {

std::int32_t MapDisplayToSource(const TIntegerArray& displayToSource, std::int32_t displayFrom,
                                std::int32_t displayPos) {
  // Without a map, every position falls back to the slice's first source offset.
  if (displayToSource.empty()) return displayFrom;
  const auto last = static_cast<std::int32_t>(displayToSource.size() - 1);
  return displayToSource[static_cast<std::size_t>(std::clamp(displayPos, 0, last))];
}

std::size_t FindFirstSpanInView(const TXmlSyntaxSpans& spans, std::int32_t srcStart) {
  std::size_t lo = 0;
  std::size_t hi = spans.size();
  // Lower bound by start position, which assumes the spans are sorted by StartPos.
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (spans[mid].StartPos < srcStart) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // A span that began before the view may still reach into it.
  while (lo > 0 && srcStart < spans[lo - 1].EndPos) --lo;
  return lo;
}

std::vector<TColorRun> BuildColorRuns(const TXmlSyntaxSpans& spans, const TDisplaySlice& slice,
                                      std::int32_t dispStart, std::int32_t dispEnd) {
  std::vector<TColorRun> runs;
  const TIntegerArray& toDisplay = slice.SourceToDisplay;
  if (dispStart >= dispEnd || toDisplay.empty()) return runs;

  const std::int32_t from = slice.DisplayFrom;
  const std::int32_t srcStart = MapDisplayToSource(slice.DisplayToSource, from, dispStart);
  // The last shown position is mapped, plus one for an exclusive end: if display 19 maps to source
  // 57, srcEnd is 58.
  const std::int32_t srcEnd = MapDisplayToSource(slice.DisplayToSource, from, dispEnd - 1) + 1;
  // The last entry of the map is the display length, not a shown character.
  const std::int32_t sliceEnd = from + static_cast<std::int32_t>(toDisplay.size() - 1);

  for (std::size_t i = FindFirstSpanInView(spans, srcStart); i < spans.size(); ++i) {
    const TXmlSyntaxSpan& span = spans[i];
    if (span.StartPos >= srcEnd) break;
    const std::int32_t start = std::max(span.StartPos, from);
    const std::int32_t end = std::min(span.EndPos, sliceEnd);
    if (start >= end) continue;
    const std::int32_t dispA = toDisplay[static_cast<std::size_t>(start - from)];
    // end - 1 is the last source unit of the clipped span, so its display position plus one gives
    // the exclusive end.
    const std::int32_t dispB = toDisplay[static_cast<std::size_t>(end - 1 - from)] + 1;
    // A negative first entry is taken as no shown character, and runs wholly outside the view are
    // skipped.
    if (dispA < 0 || dispA >= dispB || dispB <= dispStart || dispA >= dispEnd) continue;
    runs.push_back({std::max(dispA, dispStart), std::min(dispB, dispEnd), span.Kind});
  }
  return runs;
}

}  // namespace quorin
