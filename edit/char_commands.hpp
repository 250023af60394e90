// Character and word commands.
#pragma once

#include "core/editor.hpp"

namespace edit {

// Declares editing commands that share one signature and return nothing, so the call itself
// doesn't tell whether, say, delete_character changed the line or left it alone.
void delete_character(core::Editor& e);          // 36
void change_case_of_character(core::Editor& e);  // 9
void upper_case_line(core::Editor& e);           // 53
void lower_case_line(core::Editor& e);           // 44
void delete_word(core::Editor& e);               // 10
void left_word(core::Editor& e);                 // 18
void right_word(core::Editor& e);                // 24

}  // namespace edit
