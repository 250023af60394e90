// The numbered messages (1..17) and prompts (1..19) on row 0, and asking for a file name.
#pragma once

#include <string>

#include "core/editor.hpp"
#include "screen/message_numbers.hpp"

namespace screen {

// Clears row 0 and shows message n (1..17, named in message_numbers.hpp) in the status attribute;
// the cursor goes back to the text cursor first. Never waits.
void show_message(core::Editor& e, int n);
// Clears row 0 and shows prompt n (1..19) at column 0; the cursor is not moved.
void show_prompt(core::Editor& e, int n);
// The text of message n as shown (messages 6, 8, 15, 17 built from their parts).
std::string message_text(const core::Editor& e, int n);
// The screen column of message n (1..17).
int message_column(int n);
// The text of prompt n (1..19).
std::string prompt_text(int n);

// One answer field of a prompt: field type (1 number, 2 file name, 3 any text), screen column
// on row 0, maximum length. The initial text is the caller's.
struct PromptField {
  int type;
  int column;
  int max_length;
};
// Field `index` (0-based) of prompt n; prompts 4 and 6 have three and two, prompt 2 none
// (it is never shown: type 0).
PromptField prompt_field(int n, int index = 0);
// Reads field `index` of prompt n (already shown) with read_field, starting from `initial`.
std::string read_prompt_field(core::Editor& e, int n, int index, const std::string& initial);

// Asks "FILE NAME:" until a usable name is given (primary) or ESC (alternate: file_name "").
// The drive and directory given with the name become the buffer's.
void ask_file_name(core::Editor& e);

}  // namespace screen
