/*
 * Draws text, reads keys and printer status and runs video calls through the machine's bios49
 * functions. Text output ends in store_cells, which stores bare characters under an attribute
 * latched in the BIOS beforehand; that latch is state shared by put_text, put_numbered_line and
 * service 16h. Video requests take another path: bios_video picks a register layout, loads the
 * registers and looks AH up in the service table.
 */
#include "console/int49/int49_console.hpp"

#include <array>

#include "console/disk_operations.hpp"
#include "console/numbered_line.hpp"
#include "console/video_registers.hpp"
#include "machine/bios49.hpp"

namespace console::int49 {
namespace {

namespace bios = machine::bios49;

constexpr std::uint8_t plain_attribute = 0x0F;

// Register layout by function & 0Fh.
constexpr std::array<RegisterLayout, 16> layouts{
    RegisterLayout::none,   RegisterLayout::bytes,  RegisterLayout::bytes,
    RegisterLayout::bh_only, RegisterLayout::none,  RegisterLayout::none,
    RegisterLayout::bytes,  RegisterLayout::bytes,  RegisterLayout::bytes,
    RegisterLayout::counts, RegisterLayout::counts, RegisterLayout::none,
    RegisterLayout::none,   RegisterLayout::none,   RegisterLayout::bytes,
    RegisterLayout::none,
};

void set_cursor_type(machine::Machine& m, const VideoRegisters& r) {
  bios::set_cursor_type(m, r.ch, r.cl);
}
void set_cursor_position(machine::Machine& m, const VideoRegisters& r) {
  bios::set_cursor_position(m, r.bh, r.dh, r.dl);
}
void clear_screen(machine::Machine& m, const VideoRegisters&) { bios::clear_screen(m); }
void set_attribute(machine::Machine& m, const VideoRegisters& r) { bios::set_attribute(m, r.bl); }

// AH of the service, what it does. Services the machine does not have do nothing.
struct VideoService {
  // Compared with the whole of AH, while the layout is chosen by the low four bits alone. Function
  // 16h thus loads by layout 6 (bytes), which fills BL for set_attribute; 13h loads by layout 3,
  // and clear_screen ignores the registers.
  std::uint8_t ah;
  void (*run)(machine::Machine&, const VideoRegisters&);
};
constexpr std::array<VideoService, 4> services{{
    {0x01, set_cursor_type},
    {0x02, set_cursor_position},
    {0x13, clear_screen},
    {0x16, set_attribute},
}};

}  // namespace

std::uint16_t Int49Console::get_key() { return bios::read_key(m_); }

bool Int49Console::shift_key_down() { return (bios::shift_flags(m_) & 0x04) != 0; }

// Mask B1h keeps bits 7, 5, 4 and 0, and the product moves them to the high byte: a status of 90h
// gives 9000h.
std::uint16_t Int49Console::printer_status() {
  return static_cast<std::uint16_t>((bios::printer_status(m_, 0xFF) & 0xB1) * 256);
}

std::uint16_t Int49Console::bios_video(std::uint16_t function, std::uint16_t al, std::uint16_t bh,
                                       std::uint16_t bl, std::uint16_t ch, std::uint16_t cl,
                                       std::uint16_t dh, std::uint16_t dl) {
  const RegisterLayout layout = layouts[function & 0x0F];
  if (layout == RegisterLayout::none) return 0;
  VideoRegisters r = load_registers(layout, {function, al, bh, bl, ch, cl, dh, dl});
  run_video_service(services, m_, r);
  return 0;
}

// Asks for the offset of cell 0 and latches the attribute before copying, as every write does.
void Int49Console::store_cells(const std::uint8_t* text, int count, int cell_index,
                               std::uint8_t attribute) {
  const std::uint16_t offset = bios::first_cell_offset(m_);
  bios::set_attribute(m_, attribute);
  for (int i = 0; i < count; ++i) {
    bios::store_cell(m_, static_cast<std::uint16_t>(offset + cell_index + i), text[i]);
  }
  machine::refresh_display(m_, false);
}

void Int49Console::put_text(const std::uint8_t* text, std::uint16_t count,
                            std::uint16_t cell_index, std::uint8_t attribute) {
  store_cells(text, count, cell_index, attribute);
  bios::set_attribute(m_, plain_attribute);
}

void Int49Console::put_numbered_line(std::uint8_t* text, std::int16_t length,
                                     std::int16_t shift_steps, std::uint16_t line_number,
                                     std::uint8_t* number_buffer, std::int16_t number_width,
                                     std::uint16_t cell_index, std::uint8_t attribute) {
  // Fills number_buffer and may put "-" into the caller's text before anything is drawn. With
  // length 100, one shift step and number width 5, 92 characters remain for 74 columns: text[82]
  // becomes "-" and 75 characters from offset 8 are written.
  const NumberedRow row =
      lay_out_numbered_row(text, length, shift_steps, line_number, number_buffer, number_width);
  if (row.number_field) store_cells(number_buffer, 5, cell_index, attribute);
  // The text write latches the row's attribute even when it copies nothing.
  const std::uint8_t* shifted = row.text_count > 0 ? text + row.text_offset : text;
  // A shift past the end gives count 0 and an offset that can lie beyond the text (length 10,
  // three steps: offset 16), hence the start of the text is passed then.
  store_cells(shifted, row.text_count, cell_index + number_width, attribute);
}

void Int49Console::set_cursor_shape(std::uint8_t start, std::uint8_t end) {
  bios_video(1, 0, 0, 0, start, end, 0, 0);
}

}  // namespace console::int49
