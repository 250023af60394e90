// Taking the line store's region from DOS and giving it back.
#include <algorithm>

#include "machine/dos.hpp"
#include "machine/machine.hpp"
#include "store/heap.hpp"
#include "store/line_store.hpp"

namespace store {

namespace {

constexpr std::uint16_t min_request_paragraphs = 1024;  // 16 KiB

struct Taken {
  machine::Segment segment;
  std::uint16_t paragraphs = 0;  // 0: DOS gave nothing
};

// The block DOS gives for `paragraphs`, or else the largest block it has (error 8 only;
// error 7 and any other error give nothing).
Taken take_block(machine::Machine& m, std::uint16_t paragraphs) {
  using machine::DosError;
  machine::dos::AllocResult got = machine::dos::allocate_memory(m, paragraphs);
  if (got.error == DosError::none) return {got.segment, paragraphs};
  if (got.error != DosError::insufficient_memory || got.largest_paragraphs == 0) return {};
  const std::uint16_t largest = got.largest_paragraphs;
  got = machine::dos::allocate_memory(m, largest);
  if (got.error != DosError::none) return {};
  return {got.segment, largest};
}

}  // namespace

int store_init(LineStore& s, machine::Machine& m, std::uint16_t paragraphs) {
  namespace dos = machine::dos;
  s = LineStore{};
  // The program owns all free memory at entry; keep only its prefix, code and 64 KiB of data.
  const dos::AllocResult shrunk =
      dos::resize_memory(m, dos::program_segment(m), dos::program_needed_paragraphs(m));
  if (shrunk.error != machine::DosError::none) return -1;
  const Taken got = take_block(m, std::max(paragraphs, min_request_paragraphs));
  if (got.paragraphs == 0) return -1;
  if (!heap::attach_region(s, m, got.segment, std::uint32_t{got.paragraphs} * 16)) {
    dos::free_memory(m, got.segment);
    return -1;
  }
  return 0;
}

int store_release(LineStore& s) {
  if (s.size_bytes != 0) machine::dos::free_memory(*s.machine, s.region);
  s = LineStore{};
  return 0;
}

}  // namespace store
