// The BIOS of the INT 49h machine: INT 49h video, INT 4Ah keyboard, INT 4Bh printer.
// Its screen is one byte per cell at DE000h; the attribute of later stores is latched by 16h.
#pragma once

#include <cstdint>

namespace machine {

struct Machine;

namespace bios49 {

void set_cursor_type(Machine& m, std::uint8_t ch, std::uint8_t cl);  // 49h 01h, 14-line cell
void set_cursor_position(Machine& m, std::uint8_t page, std::uint8_t row, std::uint8_t column);  // 49h 02h
void clear_screen(Machine& m);                                     // 49h 13h
void set_attribute(Machine& m, std::uint8_t attribute);            // 49h 16h: latch for stores
std::uint16_t first_cell_offset(Machine& m);                       // 49h 17h: DX
std::uint8_t latched_attribute(const Machine& m);

std::uint16_t read_key(Machine& m);   // 4Ah 00h: waits; code*256 + character
std::uint8_t shift_flags(Machine& m); // 4Ah 02h: AL, bit 2 (04h) = a shift key
std::uint8_t printer_status(Machine& m, std::uint8_t dl);  // 4Bh 02h: AH (00h ready, 01h time-out)

// Stores one character at DE00h:offset; the machine records the latched attribute for the cell.
void store_cell(Machine& m, std::uint16_t offset, std::uint8_t ch);

}  // namespace bios49
}  // namespace machine
