/*
 * Serves the console from the PC BIOS functions and writes text straight into screen memory.
 * put_text and put_numbered_line both end in store_cells, which asks for the video mode on each
 * call and from it chooses the screen address, the attribute and whether to wait for a retrace.
 * bios_video instead loads registers by layout, lets a matching service change them and returns AX
 * or DX. The cursor shape is converted for the current mode and goes directly to the BIOS.
 */
#include "console/pc/pc_console.hpp"

#include <array>

#include "console/disk_operations.hpp"
#include "console/numbered_line.hpp"
#include "console/video_registers.hpp"
#include "machine/display.hpp"
#include "machine/pc_bios.hpp"

namespace console::pc {
namespace {

namespace bios = machine::pc_bios;

constexpr std::uint16_t crt_status_port = 0x3DA;
constexpr std::uint8_t mono_mode = 7;

// Register layout by function & 0Fh.
constexpr std::array<RegisterLayout, 16> layouts{
    RegisterLayout::bytes,  RegisterLayout::bytes,   RegisterLayout::bytes,
    RegisterLayout::bh_only, RegisterLayout::none,   RegisterLayout::bytes,
    RegisterLayout::bytes,  RegisterLayout::bytes,   RegisterLayout::bytes,
    RegisterLayout::counts, RegisterLayout::counts,  RegisterLayout::bytes,
    RegisterLayout::counts, RegisterLayout::none,    RegisterLayout::bytes,
    RegisterLayout::bytes,
};

void set_cursor_type(machine::Machine& m, VideoRegisters& r) { bios::set_cursor_type(m, r.ch, r.cl); }

void set_cursor_position(machine::Machine& m, VideoRegisters& r) {
  bios::set_cursor_position(m, r.bh, r.dh, r.dl);
}

// Fills DX with the position and CX with the cursor lines, as INT 10h 03h does. bios_video hands
// back DX alone: row 5, column 10 comes out as 050Ah.
void get_cursor_position(machine::Machine& m, VideoRegisters& r) {
  const std::uint16_t dx = bios::get_cursor_position(m, r.bh);
  r.dh = high_byte(dx);
  r.dl = low_byte(dx);
  r.ch = m.bios.cursor_start;
  r.cl = m.bios.cursor_end;
}

void scroll_down(machine::Machine& m, VideoRegisters& r) {
  bios::scroll_down(m, r.al, r.bh, r.ch, r.cl, r.dh, r.dl);
}

// AX carries the mode and the column count to the caller of bios_video: mode 3 with 80 columns
// gives 5003h.
void get_video_mode(machine::Machine& m, VideoRegisters& r) {
  const bios::VideoModeInfo info = bios::get_video_mode(m);
  r.al = info.mode;
  r.ah = info.columns;
  r.bh = info.page;
}

// AH of the service, what it does. Other services leave the registers as loaded.
struct VideoService {
  std::uint8_t ah;
  void (*run)(machine::Machine&, VideoRegisters&);
};
constexpr std::array<VideoService, 5> services{{
    {0x01, set_cursor_type},
    {0x02, set_cursor_position},
    {0x03, get_cursor_position},
    {0x07, scroll_down},
    {0x0F, get_video_mode},
}};

}  // namespace

// The background is tested first, so 4Fh gives 70h although bit 3 is set. Bit 7 is not looked at:
// 87h gives 07h.
std::uint8_t mono_attribute(std::uint8_t attribute) {
  if ((attribute & 0x70) != 0) return 0x70;
  if ((attribute & 0x08) != 0) return 0x0F;
  return 0x07;
}

// The table: (10h, 0), (0, 11), (5, 11), (60h, 11) become 10h/00h, 00h/0Bh, 05h/0Bh, 0Ah/0Bh in
// mode 7 and 10h/FCh, 00h/07h, 03h/07h, 06h/07h on the 8-line colour cell.
CursorRegisters convert_cursor_shape(std::uint8_t video_mode, std::uint8_t start,
                                     std::uint8_t end) {
  if (video_mode == mono_mode) return {start == 0x60 ? std::uint8_t{0x0A} : start, end};
  std::uint8_t ch = start;
  if (start == 0x60) ch = 0x06;
  if (start == 5) ch = 0x03;
  // The subtraction wraps in eight bits for an end below 4, which is how end 0 becomes FCh.
  return {ch, static_cast<std::uint8_t>(end - 4)};
}

std::uint16_t PcConsole::get_key() { return bios::read_key(m_); }

// Bits 0 and 1 are the right and left shift keys; either one is enough.
bool PcConsole::shift_key_down() { return (bios::shift_flags(m_) & 0x03) != 0; }

// Time-out, I/O error and out of paper count; busy, acknowledge and selected do not.
std::uint16_t PcConsole::printer_status() {
  // A status of 90h, not busy and selected, gives 0; 08h, an I/O error, gives 0800h.
  return static_cast<std::uint16_t>((bios::printer_status(m_, 0) & 0x29) * 256);
}

std::uint16_t PcConsole::bios_video(std::uint16_t function, std::uint16_t al, std::uint16_t bh,
                                    std::uint16_t bl, std::uint16_t ch, std::uint16_t cl,
                                    std::uint16_t dh, std::uint16_t dl) {
  const RegisterLayout layout = layouts[function & 0x0F];
  if (layout == RegisterLayout::none) return 0;
  VideoRegisters r = load_registers(layout, {function, al, bh, bl, ch, cl, dh, dl});
  run_video_service(services, m_, r);
  // Without a matching service the registers are still as loaded, so function 6 with AL 1 returns
  // 0601h.
  return (function & 0x0F) == 3 ? r.dx() : r.ax();
}

// Mode 7 stores at once in the reduced attribute. Colour adapters store each cell with
// interrupts off during a display retrace, so the screen shows no snow.
void PcConsole::store_cells(const std::uint8_t* text, int count, int cell_index,
                            std::uint8_t attribute) {
  const bool mono = bios::get_video_mode(m_).mode == mono_mode;
  // A cell takes two bytes, character and attribute, so cell 68 starts 136 bytes into the screen.
  const machine::LinearAddress base = (mono ? machine::mono_screen : machine::colour_screen) + 2 * cell_index;
  const std::uint8_t stored = mono ? mono_attribute(attribute) : attribute;
  for (int i = 0; i < count; ++i) {
    if (!mono) {
      // Interrupts go off before the wait, since a handler running between the status read and the
      // store could use up the retrace.
      bios::disable_interrupts(m_);
      // Bit 0 of the status port is set while the display is not reading screen memory; the loop
      // ends only when a read returns it set.
      while ((bios::read_port(m_, crt_status_port) & 0x01) == 0) {
      }
    }
    // One 16-bit write stores both halves of the cell: "A" in attribute 24h is 2441h.
    m_.memory.write16(base + 2 * i, static_cast<std::uint16_t>(stored << 8 | text[i]));
    // Switched on again after each cell, so a long text does not hold interrupts off for its whole
    // length.
    if (!mono) bios::enable_interrupts(m_);
  }
  machine::refresh_display(m_, false);
}

void PcConsole::put_text(const std::uint8_t* text, std::uint16_t count, std::uint16_t cell_index,
                         std::uint8_t attribute) {
  store_cells(text, count, cell_index, attribute);
}

void PcConsole::put_numbered_line(std::uint8_t* text, std::int16_t length,
                                  std::int16_t shift_steps, std::uint16_t line_number,
                                  std::uint8_t* number_buffer, std::int16_t number_width,
                                  std::uint16_t cell_index, std::uint8_t attribute) {
  const NumberedRow row =
      lay_out_numbered_row(text, length, shift_steps, line_number, number_buffer, number_width);
  if (row.number_field) store_cells(number_buffer, 5, cell_index, attribute);
  // The attribute is part of each stored cell, so an empty text has nothing to set and the write
  // can be left out. The test also keeps an offset beyond the text's end from being used.
  if (row.text_count > 0) {
    store_cells(text + row.text_offset, row.text_count, cell_index + number_width, attribute);
  }
}

void PcConsole::set_cursor_shape(std::uint8_t start, std::uint8_t end) {
  const CursorRegisters r = convert_cursor_shape(bios::get_video_mode(m_).mode, start, end);
  bios::set_cursor_type(m_, r.ch, r.cl);
}

}  // namespace console::pc
