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

struct CommandSlot {
  int code;
  Handler handler;
};

// code, handler (the name in the comment is the handler the slot takes when it exists)
constexpr std::array<CommandSlot, command_count> command_table{{
    {1, edit::line_up},
    {2, edit::line_down},
    {3, edit::page_up},
    {4, edit::page_down},
    {5, edit::column_right},
    {6, edit::column_left},
    {7, edit::append_next_line},
    {8, edit::mark_block_begin},
    {9, edit::change_case_of_character},
    {10, edit::delete_word},
    {11, edit::mark_block_end},
    {12, no_operation},   // ^F
    {13, edit::get_line},
    {14, no_operation},   // ^H (BS)
    {15, edit::tab_command},
    {16, edit::line_ends},
    {17, edit::kiss_command},
    {18, edit::left_word},
    {19, edit::return_command},
    {20, screen::toggle_line_numbers},
    {21, no_operation},   // ^O
    {22, edit::parenthesis_switch_command},
    {23, no_operation},   // ^Q
    {24, edit::right_word},
    {25, search::search_next},
    {26, edit::set_tab_stop},
    {27, edit::unkill},
    {28, no_operation},   // ^V
    {29, edit::show_memory_disk_path},
    {30, search::execute_replacement},
    {31, edit::yank_line},
    {32, edit::zap_to_end_of_line},
    {33, no_operation},   // A
    {34, edit::beginning_of_screen_file},
    {35, change_mode_command},
    {36, edit::delete_character},
    {37, edit::end_of_screen_file},
    {38, files::file_operation},
    {39, no_operation},   // G
    {40, screen::show_help},
    {41, insert_mode_command},
    {42, edit::jump_to_line},
    {43, edit::kill_line},
    {44, edit::lower_case_line},
    {45, edit::move_text},
    {46, screen::toggle_line_numbers},
    {47, edit::open_line},
    {48, files::print_text},
    {49, files::quit},
    {50, edit::remove_text},
    {51, search::search_and_replace},
    {52, edit::tabulate},
    {53, edit::upper_case_line},
    {54, no_operation},   // V
    {55, no_operation},   // W
    {56, no_operation},   // X
    {57, no_operation},   // Y
    {58, edit::zap_to_end_of_line},
    {59, edit::push_kill},
    {60, insert_switch_command},
    {61, edit::break_line},
    {62, function_key_command},
    {63, erase_recording_command},
}};

constexpr bool codes_in_order() {
  for (int i = 0; i < command_count; ++i) {
    if (command_table[i].code != i + 1) return false;
  }
  return true;
}
static_assert(codes_in_order(), "slot i holds command code i + 1");

}  // namespace

Handler command_handler(int code) {
  if (code < 1 || code > command_count) return no_operation;
  return command_table[code - 1].handler;
}

}  // namespace core
