// Display text of a stretch of source text for the Text tab: every markup construct that does not
// directly follow text starts a new line indented by two spaces per open element, text runs stay
// where they are, blank runs between constructs vanish. The characters shown are the source's own,
// so positions map both ways.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

using TIntegerArray = std::vector<std::int32_t>;

// Display positions count a CR LF pair of the display text as one position.
// displayToSource: for each display position, the source offset shown there (for an inserted line
// break and indentation, the offset of the "<" that follows).
// sourceToDisplay: toPos - fromPos + 1 entries (after clamping to the text): the display position of
// each source offset, -1 when it is not shown; the last entry is the number of display positions.
void BuildDisplayText(std::u16string_view text, std::int32_t fromPos, std::int32_t toPos,
                      std::u16string& displayText, TIntegerArray& displayToSource,
                      TIntegerArray& sourceToDisplay);

// The exclusive end of the construct whose "<" is at `offset`, at most `limit`.
std::int32_t FindMarkupEnd(std::u16string_view text, std::int32_t offset, std::int32_t limit);

// The text holds `literal` at `offset` (false when the text ends first).
bool MarkupStartsWithAt(std::u16string_view text, std::u16string_view literal, std::int32_t offset);

}  // namespace quorin
