#include "viewer/core/TextWidthCache.h"

namespace quorin {
namespace {

constexpr std::size_t kFirstSlots = 1024;
// A full cache is judged over this many lookups at a time, and stops looking when fewer than one in
// kLeastHitShare of them was a repeat: a miss costs a lookup on top of the measurement.
constexpr std::uint32_t kWindow = 4096;
constexpr std::uint32_t kLeastHitShare = 8;

}  // namespace

std::uint32_t TextWidthCache::Hash(std::u16string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a over the code units
  for (const char16_t unit : text) hash = (hash ^ unit) * 16777619u;
  return hash;
}

std::int32_t TextWidthCache::Width(std::u16string_view text) {
  if (!looking_) return measurer_.Width(text);
  if (slots_.empty()) slots_.assign(kFirstSlots, Slot{0, 0, kFree, 0});
  const std::uint32_t hash = Hash(text);
  Slot& slot = SlotFor(text, hash);
  if (slot.at != kFree) {
    if (Full()) CountLookup(true);
    return slot.width;
  }
  const std::int32_t width = measurer_.Width(text);
  if (Full()) {
    CountLookup(false);
  } else {
    Hold(slot, text, hash, width);
  }
  return width;
}

TextWidthCache::Slot& TextWidthCache::SlotFor(std::u16string_view text, std::uint32_t hash) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.at == kFree) return slot;
    if (slot.hash == hash && slot.length == text.size() &&
        std::u16string_view(units_).substr(slot.at, slot.length) == text) {
      return slot;
    }
  }
}

void TextWidthCache::Hold(Slot& slot, std::u16string_view text, std::uint32_t hash, std::int32_t width) {
  // A text too long for the units left is measured each time; it does not keep shorter ones out.
  if (text.size() > kMostUnits - units_.size()) return;
  slot = Slot{hash, width, static_cast<std::uint32_t>(units_.size()), static_cast<std::uint32_t>(text.size())};
  units_.append(text);
  if (++texts_ * 2 > slots_.size()) Grow();
}

void TextWidthCache::Grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{0, 0, kFree, 0});
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.at == kFree) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].at != kFree) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void TextWidthCache::CountLookup(bool hit) {
  ++windowLookups_;
  if (hit) ++windowHits_;
  if (windowLookups_ < kWindow) return;
  if (windowHits_ * kLeastHitShare < windowLookups_) looking_ = false;
  windowLookups_ = 0;
  windowHits_ = 0;
}

}  // namespace quorin
