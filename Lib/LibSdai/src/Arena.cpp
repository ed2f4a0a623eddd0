// Bump allocator for the many small objects of a model read from a file.
#include "Arena.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "LibSdai/PageArray.h"

namespace SDAI {

namespace {
constexpr std::size_t kHugePage = 2u << 20;
}

Arena::Block* Arena::NewBlock(std::size_t size) {
  if (size < kHugePage) return static_cast<Block*>(::operator new(size));
  void* p = ::operator new(size, std::align_val_t(kHugePage));
  ::madvise(p, size / kHugePage * kHugePage, MADV_HUGEPAGE);
  return static_cast<Block*>(p);
}

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes == 0 ? 1 : bytes);
  void* p = ::operator new(bytes, std::align_val_t(kHugePage));
  ::madvise(p, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
  return p;
}

void FreeLarge(void* p, std::size_t bytes) noexcept {
  if (p == nullptr) return;
  if (bytes < kHugePage)
    ::operator delete(p);
  else
    ::operator delete(p, std::align_val_t(kHugePage));
}

void Arena::FreeBlock(Block* block) noexcept {
  if (block->size < kHugePage)
    ::operator delete(block);
  else
    ::operator delete(block, std::align_val_t(kHugePage));
}

void* Arena::AllocateSlow(std::size_t bytes) {
  constexpr std::size_t kAlign = alignof(std::max_align_t);
  // An object larger than a quarter block gets a block of its own behind the current one, so that the rest of
  // the current block stays in use.
  if (bytes > m_blockSize / 4 && m_head != nullptr) {
    const std::size_t size = kHeader + bytes;
    auto* block = NewBlock(size);
    block->size = size;
    block->next = m_head->next;
    m_head->next = block;
    m_used += bytes;
    m_reserved += size;
    return reinterpret_cast<char*>(block) + kHeader;
  }
  const std::size_t size = bytes + kAlign + kHeader > m_blockSize ? kHeader + bytes + kAlign : m_blockSize;
  auto* block = NewBlock(size);
  block->size = size;
  block->next = m_head;
  m_head = block;
  m_reserved += size;
  m_ptr = reinterpret_cast<char*>(block) + kHeader;
  m_end = reinterpret_cast<char*>(block) + size;
  char* p = m_ptr;
  m_ptr += bytes;
  m_used += bytes;
  return p;
}

void Arena::FreeBlocks() noexcept {
  Block* b = m_head;
  while (b != nullptr) {
    Block* next = b->next;
    FreeBlock(b);
    b = next;
  }
}

void Arena::Reset() {
  if (m_head == nullptr) return;
  // Keep the most recent block (the current one): it has the regular size or more.
  Block* keep = m_head;
  Block* b = keep->next;
  keep->next = nullptr;
  while (b != nullptr) {
    Block* next = b->next;
    FreeBlock(b);
    b = next;
  }
  m_ptr = reinterpret_cast<char*>(keep) + kHeader;
  m_end = reinterpret_cast<char*>(keep) + keep->size;
  m_used = 0;
  m_reserved = keep->size;
}

void Arena::Adopt(Arena&& other) {
  if (other.m_head == nullptr) return;
  if (m_head == nullptr) {
    Swap(other);
    return;
  }
  // Link the other's blocks behind our current block; our bump pointer stays where it is.
  Block* last = other.m_head;
  while (last->next != nullptr) last = last->next;
  last->next = m_head->next;
  m_head->next = other.m_head;
  m_used += other.m_used;
  m_reserved += other.m_reserved;
  other.m_head = nullptr;
  other.m_ptr = other.m_end = nullptr;
  other.m_used = other.m_reserved = 0;
}

}  // namespace SDAI
