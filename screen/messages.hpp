// The numbered messages (1..17) and prompts (1..19) on row 0, and asking for a file name.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace screen {

void show_message(core::Editor& e, int n);
void show_prompt(core::Editor& e, int n);
// The text of message n as shown (messages 6, 8, 15, 17 built from their parts).
std::string message_text(const core::Editor& e, int n);
// Asks "FILE NAME:" until a usable name is given (primary) or ESC (alternate: file_name "").
void ask_file_name(core::Editor& e);


}  // namespace screen
