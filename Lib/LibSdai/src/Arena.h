// Bump allocator for the many small objects of a model read from a file: no header per object, all blocks
// freed together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace SDAI {

class Arena {
 public:
  static constexpr std::size_t kDefaultBlock = 256 * 1024;

  // Blocks of 2 MB or more for a model: aligned and advised for huge pages, so that filling them costs few page
  // faults.
  static constexpr std::size_t kHugeBlock = 4u << 20;

  explicit Arena(std::size_t blockSize = kDefaultBlock) : m_blockSize(blockSize) {}
  ~Arena() { FreeBlocks(); }
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  Arena(Arena&& other) noexcept { Swap(other); }
  Arena& operator=(Arena&& other) noexcept {
    if (this != &other) {
      FreeBlocks();
      m_head = nullptr;
      m_ptr = m_end = nullptr;
      m_used = m_reserved = 0;
      Swap(other);
    }
    return *this;
  }

  // Memory for one object; align must be a power of two no larger than alignof(std::max_align_t).
  void* Allocate(std::size_t bytes, std::size_t align = alignof(std::max_align_t)) {
    std::size_t pad = (align - (reinterpret_cast<std::uintptr_t>(m_ptr) & (align - 1))) & (align - 1);
    if (m_ptr == nullptr || bytes + pad > static_cast<std::size_t>(m_end - m_ptr)) return AllocateSlow(bytes);
    char* p = m_ptr + pad;
    m_ptr = p + bytes;
    m_used += bytes + pad;
    return p;
  }

  template <class T, class... Args>
  T* New(Args&&... args) {
    return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
  }

  // A copy of the text followed by a terminating zero byte (not counted in the view).
  std::string_view CopyText(std::string_view text) {
    char* p = static_cast<char*>(Allocate(text.size() + 1, 1));
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\0';
    return {p, text.size()};
  }

  // Forgets every object; keeps the first block for reuse and frees the others.
  void Reset();
  // Takes over the blocks of the other arena, which is left empty.
  void Adopt(Arena&& other);

  std::size_t BytesUsed() const { return m_used; }
  std::size_t BytesReserved() const { return m_reserved; }

 private:
  struct Block {
    Block* next;
    std::size_t size;
  };
  static constexpr std::size_t kHeader =
      (sizeof(Block) + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);

  void* AllocateSlow(std::size_t bytes);
  void FreeBlocks() noexcept;
  void Swap(Arena& other) noexcept {
    std::swap(m_head, other.m_head);
    std::swap(m_ptr, other.m_ptr);
    std::swap(m_end, other.m_end);
    std::swap(m_used, other.m_used);
    std::swap(m_reserved, other.m_reserved);
    std::swap(m_blockSize, other.m_blockSize);
  }
  static Block* NewBlock(std::size_t size);
  static void FreeBlock(Block* block) noexcept;

  Block* m_head = nullptr;  // the current block first; large single objects are linked behind it
  char* m_ptr = nullptr;
  char* m_end = nullptr;
  std::size_t m_used = 0;
  std::size_t m_reserved = 0;
  std::size_t m_blockSize;
};

}  // namespace SDAI
