// Lists of numbers held compactly: the numbers of a list, or of a list of lists, one after another in one block
// with the end of each inner list. Every list of two or more numbers (a point's coordinates, a direction, the
// coordinates and indices of tessellated geometry) is read into this form and stays in it until a program asks for
// its elements one by one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SDAI {

class Arena;

class PackedNumbers {
 public:
  // A block for rows inner lists (0: a flat list) of count numbers in all, integers or reals, in the arena or, with
  // none, on the heap (freed by Free). The row ends and values are to be filled by the caller. A lasting block
  // lives in the arena of the model it is read for, which may use it in place.
  static PackedNumbers* Make(std::uint32_t rows, std::uint32_t count, bool integers, Arena* arena,
                             bool lasting = false);
  // A copy in the arena or, with none, on the heap.
  PackedNumbers* Copy(Arena* arena) const;
  // Frees a block made on the heap; does nothing for one in an arena.
  static void Free(PackedNumbers* block);

  // The inner lists; 0 for a flat list of numbers.
  std::uint32_t Rows() const { return m_rows; }
  // The numbers in all.
  std::uint32_t Count() const { return m_count; }
  // The elements of the outer list: its inner lists, or its numbers.
  std::uint32_t Elements() const { return m_rows != 0 ? m_rows : m_count; }
  bool Integers() const { return m_integers; }
  bool Lasting() const { return m_lasting; }
  // The first number of inner list r and the one after its last.
  std::uint32_t RowBegin(std::uint32_t r) const { return r == 0 ? 0 : RowEnds()[r - 1]; }
  std::uint32_t RowEnd(std::uint32_t r) const { return RowEnds()[r]; }
  std::uint32_t* RowEnds() { return reinterpret_cast<std::uint32_t*>(this + 1); }
  const std::uint32_t* RowEnds() const { return reinterpret_cast<const std::uint32_t*>(this + 1); }
  // The values: doubles, or 64-bit integers when Integers().
  double* Reals() { return reinterpret_cast<double*>(Values()); }
  const double* Reals() const { return reinterpret_cast<const double*>(Values()); }
  std::int64_t* Ints() { return reinterpret_cast<std::int64_t*>(Values()); }
  const std::int64_t* Ints() const { return reinterpret_cast<const std::int64_t*>(Values()); }
  // Turns integers into reals, in place.
  void IntegersToReals();
  // The bytes of the block.
  std::size_t Bytes() const { return Size(m_rows, m_count); }

 private:
  PackedNumbers(std::uint32_t rows, std::uint32_t count, bool integers, bool onHeap, bool lasting)
      : m_rows(rows), m_count(count), m_integers(integers), m_onHeap(onHeap), m_lasting(lasting) {}
  static std::size_t ValuesOffset(std::uint32_t rows) {
    return (sizeof(PackedNumbers) + std::size_t(rows) * sizeof(std::uint32_t) + 7) & ~std::size_t(7);
  }
  static std::size_t Size(std::uint32_t rows, std::uint32_t count) {
    return ValuesOffset(rows) + std::size_t(count) * 8;
  }
  char* Values() { return reinterpret_cast<char*>(this) + ValuesOffset(m_rows); }
  const char* Values() const { return reinterpret_cast<const char*>(this) + ValuesOffset(m_rows); }

  std::uint32_t m_rows;
  std::uint32_t m_count;
  bool m_integers;
  bool m_onHeap;
  bool m_lasting;
};

}  // namespace SDAI
