// The numbered prompts and messages of the file commands, and asking a prompt.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace files {

namespace prompt {
inline constexpr int file_name = 1;
inline constexpr int section = 6;
inline constexpr int quit = 8;
inline constexpr int menu = 9;
inline constexpr int are_you_sure = 10;
inline constexpr int insert_at = 11;
inline constexpr int save_primary = 16;
inline constexpr int save_alternate = 17;
inline constexpr int pattern = 18;
inline constexpr int save_first = 19;
}  // namespace prompt

namespace message {
inline constexpr int file_not_found = 1;
inline constexpr int printer_not_ready = 2;
inline constexpr int printing = 4;
inline constexpr int reading_file = 9;
inline constexpr int writing_file = 10;
inline constexpr int saving_primary = 12;
inline constexpr int saving_alternate = 13;
inline constexpr int saving_file = 14;
inline constexpr int lines_exceeded = 15;
inline constexpr int disk_full = 16;
inline constexpr int reading = 17;
}  // namespace message

// show_prompt(prompt), then read_field(type, column, max_length, initial), upper-cased
// (a..z only). The caller tests e.prompt_cancelled first.
std::string ask_upper(core::Editor& e, int prompt, int type, int column, int max_length,
                      const std::string& initial);

}  // namespace files
