// Loading processor registers from the eight arguments of `bios_video`, by the layout that
// the low four bits of the function number select.
#pragma once

#include <cstdint>

namespace console {

struct VideoRegisters {
  std::uint8_t ah = 0, al = 0, bh = 0, bl = 0, ch = 0, cl = 0, dh = 0, dl = 0;
  std::uint16_t ax() const { return static_cast<std::uint16_t>(ah << 8 | al); }
  std::uint16_t dx() const { return static_cast<std::uint16_t>(dh << 8 | dl); }
};

enum class RegisterLayout : std::uint8_t {
  bytes,    // AL, BH, BL, CH, CL, DH, DL from the low bytes of arguments 2..8
  counts,   // AL, BH, BL from arguments 2..4; CX = argument 5; DX = argument 7
  bh_only,  // BH from argument 3
  none,     // nothing loaded; the BIOS is not called
};

struct VideoArguments {
  std::uint16_t function, al, bh, bl, ch, cl, dh, dl;
};

inline std::uint8_t low_byte(std::uint16_t value) { return static_cast<std::uint8_t>(value); }
inline std::uint8_t high_byte(std::uint16_t value) { return static_cast<std::uint8_t>(value >> 8); }

// AH is always the low byte of the function number.
inline VideoRegisters load_registers(RegisterLayout layout, const VideoArguments& a) {
  VideoRegisters r;
  r.ah = low_byte(a.function);
  switch (layout) {
    case RegisterLayout::bytes:
      r = {r.ah, low_byte(a.al), low_byte(a.bh), low_byte(a.bl), low_byte(a.ch), low_byte(a.cl),
           low_byte(a.dh), low_byte(a.dl)};
      break;
    case RegisterLayout::counts:
      r = {r.ah, low_byte(a.al), low_byte(a.bh), low_byte(a.bl), high_byte(a.ch), low_byte(a.ch),
           high_byte(a.dh), low_byte(a.dh)};
      break;
    case RegisterLayout::bh_only:
      r.bh = low_byte(a.bh);
      break;
    case RegisterLayout::none:
      break;
  }
  return r;
}

// Runs the row of `services` (columns: ah, run) whose AH is r.ah; an AH that no row names runs
// nothing, as the backend's BIOS has no such function.
template <typename Services, typename Machine>
void run_video_service(const Services& services, Machine& m, VideoRegisters& r) {
  for (const auto& service : services) {
    if (service.ah == r.ah) return service.run(m, r);
  }
}

}  // namespace console
