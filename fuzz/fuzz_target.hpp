// What every fuzz target provides, and the check that ends a run on a broken invariant.
// A target is one function over a byte string; it is linked either with libFuzzer or with
// the plain driver (driver_main.cpp), which replays a corpus and then mutates it for a while.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Aborts with `what` on stderr when `condition` is false, so both drivers keep the input.
inline void check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Reads an input as a stream of small values; past the end every value is 0.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return position_ >= size_; }
  std::size_t left() const { return empty() ? 0 : size_ - position_; }
  std::uint8_t byte() { return empty() ? 0 : data_[position_++]; }
  std::uint16_t word() { return static_cast<std::uint16_t>(byte() | (byte() << 8)); }
  // Up to `most` bytes as a string.
  std::string text(std::size_t most) {
    std::string t;
    while (!empty() && t.size() < most) t += static_cast<char>(byte());
    return t;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace fuzz
