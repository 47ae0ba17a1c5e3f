// A measurer that measures each distinct text once and answers repeats from memory. A GDI text
// extent costs a hundred times a lookup, and a table's columns often hold few distinct values that
// recur on every row. The answers are the measurer's own, so a pass gives the same widths with or
// without it.
//
// Memory is bounded: once full, the cache keeps the texts it holds and measures others each time,
// and when repeats turn rare it stops looking altogether, so that texts that are nearly all
// distinct cost hardly more than measuring each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/core/TextMeasurer.h"

namespace quorin {

class TextWidthCache final : public TextMeasurer {
 public:
  // The most texts held, and the most code units of theirs kept.
  static constexpr std::size_t kMostTexts = std::size_t{1} << 14;
  static constexpr std::size_t kMostUnits = std::size_t{1} << 20;

  // `measurer` answers every text not yet held; it must outlive the cache.
  explicit TextWidthCache(TextMeasurer& measurer) : measurer_(measurer) {}

  std::int32_t Width(std::u16string_view text) override;

 private:
  struct Slot {
    std::uint32_t hash;
    std::int32_t width;
    std::uint32_t at;  // the text's first unit in `units_`; kFree for an empty slot
    std::uint32_t length;
  };
  static constexpr std::uint32_t kFree = UINT32_MAX;

  static std::uint32_t Hash(std::u16string_view text);
  // The slot that holds `text`, or the free slot where it belongs.
  Slot& SlotFor(std::u16string_view text, std::uint32_t hash);
  void Hold(Slot& slot, std::u16string_view text, std::uint32_t hash, std::int32_t width);
  void Grow();
  bool Full() const { return texts_ == kMostTexts || units_.size() == kMostUnits; }
  // Counts a lookup of a full cache, and stops looking when too few of the latest were repeats.
  void CountLookup(bool hit);

  TextMeasurer& measurer_;
  std::vector<Slot> slots_;  // open addressing, at most half in use
  std::u16string units_;
  std::size_t texts_ = 0;
  bool looking_ = true;
  std::uint32_t windowLookups_ = 0;
  std::uint32_t windowHits_ = 0;
};

}  // namespace quorin
