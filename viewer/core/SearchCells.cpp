/*
 * Runs one step of the grid's find command: it scans the visible rows' cells from the position
 * saved in the search state, either forwards or backwards, and updates the state so that the next
 * call continues past the hit. CellMatcher finds the needle inside one cell with 1-based positions
 * and applies the whole-word test. SearchGridCells decides whether to restart, to step over the
 * shown match on a reversal, or to continue, and then walks cell by cell until it finds a match or
 * leaves the grid.
 */
#include "viewer/core/SearchCells.h"

#include <algorithm>

#include "viewer/core/CellPrefetch.h"
#include "viewer/core/GridText.h"

namespace quorin {

bool IsSearchWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || c == u'_' ||
         (c >= u'a' && c <= u'z') || c >= 0x80;
}

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

// The matching within one cell; positions are 1-based as in the search state.
class CellMatcher {
 public:
  CellMatcher(std::u16string_view needle, bool fold, bool wholeWords)
      : needle_(needle), fold_(fold), wholeWords_(wholeWords) {}

  std::int64_t Find(std::u16string_view t, std::int64_t pos, bool backwards) const {
    return backwards ? FindLastBefore(t, pos) : FindNextFrom(t, pos);
  }

 private:
  // Word characters are the same folded or not, so the cell is tested as stored.
  bool IsWholeWordAt(std::u16string_view t, std::int64_t p) const {
    if (!wholeWords_) return true;
    const auto n = static_cast<std::int64_t>(needle_.size());
    // With a match at 1-based p, t[p - 2] is the character before it and t[p + n - 1] the one
    // after it; a match at the cell's start or end has no neighbour on that side.
    if (p > 1 && IsSearchWordChar(t[p - 2])) return false;
    if (p + n <= static_cast<std::int64_t>(t.size()) && IsSearchWordChar(t[p + n - 1])) return false;
    return true;
  }

  std::int64_t FindNextFrom(std::u16string_view t, std::int64_t pos) const {
    if (pos < 1) pos = 1;
    while (pos <= static_cast<std::int64_t>(t.size())) {
      const std::size_t found = FindFolded(t, needle_, static_cast<std::size_t>(pos - 1), fold_);
      if (found == npos) return 0;
      const auto p = static_cast<std::int64_t>(found) + 1;
      if (IsWholeWordAt(t, p)) return p;
      // A hit that is not a whole word is passed by one character only, so an overlapping later
      // occurrence is still tried.
      pos = p + 1;
    }
    return 0;
  }

  std::int64_t FindLastBefore(std::u16string_view t, std::int64_t pos) const {
    // A pos of kSearchEnd clamps to the length plus one, so the whole cell is searched; e.g. a
    // limit of 6 keeps only the first 5 characters.
    const std::int64_t limit = std::min<std::int64_t>(pos, static_cast<std::int64_t>(t.size()) + 1);
    if (limit <= 1) return 0;
    // Occurrences must lie wholly before the limit.
    const std::u16string_view window = t.substr(0, static_cast<std::size_t>(limit - 1));
    std::int64_t best = 0;
    std::int64_t from = 1;
    // Occurrences are scanned forwards through the window and the last whole-word one is kept,
    // which is the one nearest the limit. The word test reads t rather than the window, so the
    // character after a match is checked even past the limit.
    while (from < limit) {
      const std::size_t found = FindFolded(window, needle_, static_cast<std::size_t>(from - 1), fold_);
      if (found == npos) break;
      const auto p = static_cast<std::int64_t>(found) + 1;
      if (IsWholeWordAt(t, p)) best = p;
      from = p + 1;
    }
    return best;
  }

  std::u16string_view needle_;
  bool fold_;
  bool wholeWords_;
};

std::int32_t RowLength(const TCellRows& cells, const std::vector<std::int32_t>& visibleRows,
                       std::int64_t i) {
  const std::int32_t r = visibleRows[static_cast<std::size_t>(i)];
  // A visible row that names no model row has no cells.
  if (r < 0 || static_cast<std::size_t>(r) >= cells.size()) return 0;
  return static_cast<std::int32_t>(cells[r].size());
}

}  // namespace

TGridSearchResult SearchGridCells(TGridSearchState& state, std::u16string_view text,
                                  std::int32_t flags, const TCellRows& cells,
                                  const std::vector<std::int32_t>& visibleRows) {
  TGridSearchResult result;
  if (text.empty()) {
    result.outcome = SearchOutcome::kEmptyText;
    return result;
  }
  const bool back = (flags & kSearchBackwards) != 0;
  const bool sameText = text == std::u16string_view(state.lastText);
  // A reversal is the same text searched in the other direction than last time.
  const bool reversal = sameText && back != ((state.lastFlags & kSearchBackwards) != 0);
  // Find-first does not restart a mere reversal, so the shown match is still stepped over.
  const bool restart = !sameText ||
                       (flags & (kSearchMatchCase | kSearchWholeWords)) !=
                           (state.lastFlags & (kSearchMatchCase | kSearchWholeWords)) ||
                       ((flags & kSearchFindFirst) != 0 && !reversal);
  const bool matchCase = (flags & kSearchMatchCase) != 0;
  const bool wholeWords = (flags & kSearchWholeWords) != 0;
  const std::u16string needle = matchCase ? std::u16string(text) : AsciiLowerCopy(text);
  const auto length = static_cast<std::int64_t>(text.size());

  state.lastText.assign(text);
  // Only case, whole-word and direction are kept; find-first is never stored.
  state.lastFlags = (flags & (kSearchMatchCase | kSearchWholeWords)) | (back ? kSearchBackwards : 0);

  const auto rowCount = static_cast<std::int64_t>(visibleRows.size());
  std::int64_t pos = state.pos;
  if (restart) {
    if (back) {
      state.row = static_cast<std::int32_t>(rowCount - 1);
      // With no rows, row and col become -1 and the loop below never runs.
      state.col = rowCount > 0 ? RowLength(cells, visibleRows, rowCount - 1) - 1 : -1;
      pos = kSearchEnd;
    } else {
      state.row = 0;
      state.col = 0;
      pos = 1;
    }
  } else if (reversal) {
    if (back) {
      // Forwards, state.pos was the hit's end (m + length), so subtracting length gives its start,
      // which the limit then excludes: a hit at 4 of length 3 turns pos 7 into 4.
      pos -= length;
    } else {
      // Backwards, state.pos was the hit's start, so adding length moves past the hit; kSearchEnd,
      // left by a backward miss, starts at the beginning of the cell.
      pos = pos == kSearchEnd ? 1 : pos + length;
    }
  }

  const CellMatcher matcher(needle, !matchCase, wholeWords);
  std::int64_t i = state.row;
  std::int64_t c = state.col;
  while (i >= 0 && i < rowCount) {
    if (!back) PrefetchVisibleRow(cells, visibleRows, static_cast<std::size_t>(i));
    const std::int32_t modelRow = visibleRows[static_cast<std::size_t>(i)];
    const bool rowValid = modelRow >= 0 && static_cast<std::size_t>(modelRow) < cells.size();
    const auto rowLength = rowValid ? static_cast<std::int64_t>(cells[modelRow].size()) : 0;
    while (c >= 0 && c < rowLength) {
      const std::int64_t m = matcher.Find(cells[modelRow][static_cast<std::size_t>(c)], pos, back);
      if (m > 0) {
        state.row = static_cast<std::int32_t>(i);
        state.col = static_cast<std::int32_t>(c);
        // Forwards, the next search starts after this match; backwards, the next limit is its
        // start, so the same hit is not found again.
        state.pos = static_cast<std::int32_t>(back ? m : m + length);
        result.outcome = SearchOutcome::kFound;
        result.row = state.row;
        result.col = state.col;
        result.pos = static_cast<std::int32_t>(m);
        return result;
      }
      if (back) {
        pos = kSearchEnd;
        --c;
      } else {
        pos = 1;
        ++c;
      }
    }
    if (back) {
      --i;
      // An empty or invalid row yields -1, and its inner loop does not run.
      if (i >= 0) c = RowLength(cells, visibleRows, i) - 1;
    } else {
      ++i;
      c = 0;
    }
  }
  // On a miss, row and col stay at the last hit and the position where the scan stopped is kept,
  // clamped into int32 range because a reversal can push it below 1.
  state.pos = static_cast<std::int32_t>(std::clamp<std::int64_t>(pos, -2147483647LL, kSearchEnd));
  result.outcome = SearchOutcome::kNotFound;
  return result;
}

}  // namespace quorin
