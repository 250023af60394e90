// The real-mode address space: one 1 MiB byte array addressed by linear address.
#pragma once

#include <cstdint>
#include <vector>

namespace machine {

using LinearAddress = std::uint32_t;  // 0 .. FFFFFh

struct Segment {
  std::uint16_t value = 0;  // paragraph number: linear address = value * 16
  LinearAddress linear() const { return LinearAddress{value} * 16; }
};

struct Memory {
  static constexpr LinearAddress size = 0x100000;
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(size, 0);

  std::uint8_t read8(LinearAddress a) const { return bytes[a & (size - 1)]; }
  void write8(LinearAddress a, std::uint8_t v) { bytes[a & (size - 1)] = v; }
  std::uint16_t read16(LinearAddress a) const {  // little-endian, as the 8086 stores words
    return static_cast<std::uint16_t>(read8(a) | (read8(a + 1) << 8));
  }
  void write16(LinearAddress a, std::uint16_t v) {
    write8(a, static_cast<std::uint8_t>(v));
    write8(a + 1, static_cast<std::uint8_t>(v >> 8));
  }
  std::uint32_t read32(LinearAddress a) const {
    return read16(a) | (std::uint32_t{read16(a + 2)} << 16);
  }
  void write32(LinearAddress a, std::uint32_t v) {
    write16(a, static_cast<std::uint16_t>(v));
    write16(a + 2, static_cast<std::uint16_t>(v >> 16));
  }
};

}  // namespace machine
