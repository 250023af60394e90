/*
 * Finds the function that carries out a command code. The table is a constant array in code order,
 * so command_handler reaches a handler by index, without a search. That works only while every
 * slot sits at its code minus one, which codes_in_order checks during compilation. Codes with
 * nothing to do keep a slot with no_operation, since a gap would shift all the codes after it. Two
 * codes may share a handler, as zap_ctrl and zap do.
 */
#include "commands/command_table.hpp"

#include <array>

#include "core/key_input.hpp"
#include "commands/mode_commands.hpp"
#include "edit/motion.hpp"
#include "edit/blocks.hpp"
#include "edit/char_commands.hpp"
#include "edit/line_commands.hpp"
#include "edit/matching.hpp"
#include "edit/positioning.hpp"
#include "edit/tabs.hpp"
#include "files/file_menu.hpp"
#include "files/print.hpp"
#include "files/quit.hpp"
#include "screen/help.hpp"
#include "screen/line_numbers.hpp"
#include "search/replace.hpp"
#include "search/search.hpp"

namespace core {
namespace {

namespace command = console::command;

// The code is there for the compile-time check and the reader; the lookup goes by position and
// does not read it.
struct CommandSlot {
  int code;
  Handler handler;
};

// code, handler
constexpr std::array<CommandSlot, command_count> command_table{{
    {command::cursor_up, edit::line_up},
    {command::cursor_down, edit::line_down},
    {command::page_up, edit::page_up},
    {command::page_down, edit::page_down},
    {command::cursor_right, edit::column_right},
    {command::cursor_left, edit::column_left},
    {command::append_next_line, edit::append_next_line},
    {command::block_begin, edit::mark_block_begin},
    {command::change_case, edit::change_case_of_character},
    {command::delete_word, edit::delete_word},
    {command::block_end, edit::mark_block_end},
    {command::ctrl_f, no_operation},
    {command::get_line, edit::get_line},
    {command::backspace, no_operation},
    {command::tab, edit::tab_command},
    {command::line_ends, edit::line_ends},
    {command::kiss, edit::kiss_command},
    {command::left_word, edit::left_word},
    {command::new_line, edit::return_command},
    {command::line_numbers_ctrl, screen::toggle_line_numbers},
    {command::ctrl_o, no_operation},
    {command::parenthesis_switch, edit::parenthesis_switch_command},
    {command::ctrl_q, no_operation},
    {command::right_word, edit::right_word},
    {command::search, search::search_next},
    {command::set_tab_stop, edit::set_tab_stop},
    {command::unkill, edit::unkill},
    {command::ctrl_v, no_operation},
    {command::show_memory, edit::show_memory_disk_path},
    {command::execute_replacement, search::execute_replacement},
    {command::yank_line, edit::yank_line},
    {command::zap_ctrl, edit::zap_to_end_of_line},
    {command::letter_a, no_operation},
    {command::beginning, edit::beginning_of_screen_file},
    {command::change_mode, change_mode_command},
    {command::delete_character, edit::delete_character},
    {command::end, edit::end_of_screen_file},
    {command::file_operation, files::file_operation},
    {command::letter_g, no_operation},
    {command::help, screen::show_help},
    {command::insert_mode, insert_mode_command},
    {command::jump_to_line, edit::jump_to_line},
    {command::kill_line, edit::kill_line},
    {command::lower_case, edit::lower_case_line},
    {command::move_text, edit::move_text},
    {command::line_numbers, screen::toggle_line_numbers},
    {command::open_line, edit::open_line},
    {command::print_text, files::print_text},
    {command::quit, files::quit},
    {command::remove_text, edit::remove_text},
    {command::search_and_replace, search::search_and_replace},
    {command::tabulate, edit::tabulate},
    {command::upper_case, edit::upper_case_line},
    {command::letter_v, no_operation},
    {command::letter_w, no_operation},
    {command::letter_x, no_operation},
    {command::letter_y, no_operation},
    {command::zap, edit::zap_to_end_of_line},
    {command::push_kill, edit::push_kill},
    {command::insert_switch, insert_switch_command},
    {command::break_line, edit::break_line},
    {command::function_key, function_key_command},
    {command::erase_recording, erase_recording_command},
}};

// Also catches a table with too few rows: the slots left over are filled with code 0, which is
// never i + 1. Too many rows do not fit the array and fail to compile by themselves. A new command
// therefore needs its row at the place of its code, and command_count raised to match.
constexpr bool codes_in_order() {
  for (int i = 0; i < command_count; ++i) {
    // With the first two rows swapped, slot 0 would hold cursor_down, code 2, where 1 is expected,
    // and the build would stop.
    if (command_table[i].code != i + 1) return false;
  }
  return true;
}
static_assert(codes_in_order(), "slot i holds command code i + 1");

}  // namespace

// Gives a handler for any int, so a caller need not check the range of the code first.
Handler command_handler(int code) {
  // Codes start at 1, so 0 and negative numbers are turned away here along with those past the
  // end; without this test they would index outside the table.
  if (code < 1 || code > command_count) return no_operation;
  // Code 1 reads slot 0, cursor_up, and code command_count reads the last slot, erase_recording.
  return command_table[code - 1].handler;
}

}  // namespace core
