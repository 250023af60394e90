/*
 * Sends a range of buffer lines to the DOS printer service one byte per call, and ends in
 * show_status whether the job was cancelled, refused or sent.
 */
#include "files/print.hpp"

#include <string_view>

#include "files/dialogue.hpp"
#include "files/sections.hpp"
#include "machine/dos.hpp"
#include "screen/messages.hpp"
#include "screen/screen.hpp"
#include "store/edit_buffers.hpp"

namespace files {

namespace {

void print_bytes(core::Editor& e, std::string_view bytes) {
  for (const char c : bytes) machine::dos::printer_output(e.machine, static_cast<std::uint8_t>(c));
}

}  // namespace

void print_text(core::Editor& e) {
  core::EditBuffer& b = e.buffer();
  if (!ask_section(e, b, b.line_count, print_rules)) {
    b.mode = core::Mode::command;
    screen::show_status(e);
    return;
  }
  if (e.console.printer_status() != 0) {
    screen::show_message(e, screen::message::printer_not_ready);
    e.console.get_key();
    screen::show_status(e);
    return;
  }
  screen::show_message(e, screen::message::printing);
  // A UTF-8 file held as code page 437 codes gives false here; only a utf8_bytes buffer gives
  // true.
  machine::dos::printer_text_utf8(e.machine, b.file_form.charset == core::TextCharset::utf8_bytes);
  for (int line = b.block_begin; line <= b.block_end; ++line) {
    print_bytes(e, store::line_text(e, line));
    print_bytes(e, "\r\n");
  }
  print_bytes(e, "\f\r\n");  // the printer service ends the job after this line end
  screen::show_status(e);
}

}  // namespace files
