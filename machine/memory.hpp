// The real-mode address space: one 1 MiB byte array addressed by linear address.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace machine {

using LinearAddress = std::uint32_t;  // 0 .. FFFFFh

struct Segment {
  std::uint16_t value = 0;  // paragraph number: linear address = value * 16
  LinearAddress linear() const { return LinearAddress{value} * 16; }
};

// Hands out zeroed memory from calloc, which for a block this large takes fresh pages from
// the system without writing them, and leaves the elements as they are: the pages are
// touched only when used, so start-up does not fault in the whole megabyte.
template <class T>
struct ZeroedAllocator {
  using value_type = T;
  ZeroedAllocator() = default;
  template <class U>
  ZeroedAllocator(const ZeroedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, std::size_t) { std::free(p); }
  template <class U>
  void construct(U*) {}  // already zero
  template <class U, class... Args>
  void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
  template <class U>
  bool operator==(const ZeroedAllocator<U>&) const { return true; }
};

struct Memory {
  static constexpr LinearAddress size = 0x100000;
  std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>> bytes =
      std::vector<std::uint8_t, ZeroedAllocator<std::uint8_t>>(size);

  std::uint8_t read8(LinearAddress a) const { return bytes[a & (size - 1)]; }
  void write8(LinearAddress a, std::uint8_t v) { bytes[a & (size - 1)] = v; }
  // Words are little-endian, as the 8086 stores them; one that runs past the top of the
  // address space wraps round to its bottom, byte by byte.
  std::uint16_t read16(LinearAddress a) const { return read<std::uint16_t>(a); }
  void write16(LinearAddress a, std::uint16_t v) { write<std::uint16_t>(a, v); }
  std::uint32_t read32(LinearAddress a) const { return read<std::uint32_t>(a); }
  void write32(LinearAddress a, std::uint32_t v) { write<std::uint32_t>(a, v); }

 private:
  static_assert(std::endian::native == std::endian::little, "words are copied as they lie");
  template <class Word>
  Word read(LinearAddress a) const {
    a &= size - 1;
    Word v = 0;
    if (a <= size - sizeof(Word)) {
      std::memcpy(&v, bytes.data() + a, sizeof(Word));
      return v;
    }
    for (std::size_t i = 0; i < sizeof(Word); ++i)
      v = static_cast<Word>(v | Word{read8(a + static_cast<LinearAddress>(i))} << (8 * i));
    return v;
  }
  template <class Word>
  void write(LinearAddress a, Word v) {
    a &= size - 1;
    if (a <= size - sizeof(Word)) {
      std::memcpy(bytes.data() + a, &v, sizeof(Word));
      return;
    }
    for (std::size_t i = 0; i < sizeof(Word); ++i)
      write8(a + static_cast<LinearAddress>(i), static_cast<std::uint8_t>(v >> (8 * i)));
  }
};

}  // namespace machine
