// A growable array of trivially copyable values for the large tables of a model (instances by id, instances in
// file order): past 2 MB its memory is aligned and advised for huge pages, so that filling it costs few faults.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace SDAI {

// Memory of at least bytes, huge-page advised when large; and its release.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* p, std::size_t bytes) noexcept;

template <class T>
class PageArray {
  static_assert(std::is_trivially_copyable_v<T>, "PageArray holds plain values");

 public:
  PageArray() = default;
  ~PageArray() { FreeLarge(m_data, m_capacity * sizeof(T)); }
  PageArray(const PageArray&) = delete;
  PageArray& operator=(const PageArray&) = delete;
  PageArray(PageArray&& other) noexcept { Swap(other); }
  PageArray& operator=(PageArray&& other) noexcept {
    if (this != &other) {
      clear();
      Swap(other);
    }
    return *this;
  }

  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T* data() { return m_data; }
  const T* data() const { return m_data; }
  T& operator[](std::size_t i) { return m_data[i]; }
  const T& operator[](std::size_t i) const { return m_data[i]; }
  T* begin() { return m_data; }
  T* end() { return m_data + m_size; }
  const T* begin() const { return m_data; }
  const T* end() const { return m_data + m_size; }
  T& back() { return m_data[m_size - 1]; }

  void reserve(std::size_t n) {
    if (n > m_capacity) Grow(n);
  }
  // New elements are zero.
  void resize(std::size_t n) {
    reserve(n);
    if (n > m_size) std::memset(static_cast<void*>(m_data + m_size), 0, (n - m_size) * sizeof(T));
    m_size = n;
  }
  void push_back(const T& value) {
    if (m_size == m_capacity) Grow(m_capacity < 16 ? 16 : m_capacity * 2);
    m_data[m_size++] = value;
  }
  // Frees the memory.
  void clear() {
    FreeLarge(m_data, m_capacity * sizeof(T));
    m_data = nullptr;
    m_size = m_capacity = 0;
  }

 private:
  void Grow(std::size_t capacity) {
    T* data = static_cast<T*>(AllocateLarge(capacity * sizeof(T)));
    if (m_size != 0) std::memcpy(static_cast<void*>(data), m_data, m_size * sizeof(T));
    FreeLarge(m_data, m_capacity * sizeof(T));
    m_data = data;
    m_capacity = capacity;
  }
  void Swap(PageArray& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
  }

  T* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};

}  // namespace SDAI
