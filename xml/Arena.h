// A per-document bump allocator: memory comes from a few large blocks and is released all at once
// when the document goes, so a hundred-megabyte tree costs no per-node heap traffic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace xml {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  void* Allocate(std::size_t size, std::size_t align) {
    std::uintptr_t p = (reinterpret_cast<std::uintptr_t>(cursor_) + (align - 1)) & ~(std::uintptr_t(align) - 1);
    if (p + size > reinterpret_cast<std::uintptr_t>(limit_) || cursor_ == nullptr) return AllocateSlow(size, align);
    cursor_ = reinterpret_cast<char*>(p + size);
    return reinterpret_cast<void*>(p);
  }

  template <class T>
  T* AllocateArray(std::size_t count) {
    return static_cast<T*>(Allocate(sizeof(T) * (count ? count : 1), alignof(T)));
  }

  std::u16string_view Copy(std::u16string_view text) {
    if (text.empty()) return {};
    char16_t* p = AllocateArray<char16_t>(text.size());
    std::char_traits<char16_t>::copy(p, text.data(), text.size());
    return {p, text.size()};
  }

  // Bytes taken from the system so far (for the benchmark's memory figure).
  std::size_t BytesReserved() const { return reserved_; }

 private:
  void* AllocateSlow(std::size_t size, std::size_t align);

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* cursor_ = nullptr;
  char* limit_ = nullptr;
  std::size_t nextBlock_ = 8 * 1024;
  std::size_t reserved_ = 0;
};

}  // namespace xml
