#include "xml/Arena.h"

namespace xml {

void* Arena::AllocateSlow(std::size_t size, std::size_t align) {
  // Blocks stay small enough for the C heap to serve them from memory it already holds, so opening
  // one file after another reuses pages instead of faulting in fresh ones from the system.
  constexpr std::size_t kMaxBlock = 64u * 1024;
  std::size_t need = size + align;
  if (need > nextBlock_ / 4) {
    // A large string gets a block of its own so the current block keeps serving small requests.
    std::unique_ptr<char[]> own(new char[need]);
    char* base = own.get();
    blocks_.push_back(std::move(own));
    reserved_ += need;
    std::uintptr_t p = (reinterpret_cast<std::uintptr_t>(base) + (align - 1)) & ~(std::uintptr_t(align) - 1);
    return reinterpret_cast<void*>(p);
  }
  std::size_t blockSize = nextBlock_;
  if (nextBlock_ < kMaxBlock) nextBlock_ *= 2;
  std::unique_ptr<char[]> block(new char[blockSize]);
  cursor_ = block.get();
  limit_ = cursor_ + blockSize;
  blocks_.push_back(std::move(block));
  reserved_ += blockSize;
  std::uintptr_t p = (reinterpret_cast<std::uintptr_t>(cursor_) + (align - 1)) & ~(std::uintptr_t(align) - 1);
  cursor_ = reinterpret_cast<char*>(p + size);
  return reinterpret_cast<void*>(p);
}

}  // namespace xml
