// The main loop, the COMMAND-mode key handler and the error handler.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace core {

// Reads and handles keys until quit clears e.running. Run-time errors go to error_handler
// and the loop goes on.
void main_loop(Editor& e);

// One turn of the main loop: one key read and handled (run-time errors propagate).
void handle_one_key(Editor& e);

// CHANGE and INSERT mode: command keys run their command, backspace is handled on its own,
// any other key is typed.
void handle_text_mode(Editor& e);

// COMMAND, HELP and DIR mode: a key's command code, or its letter A..Z as codes 33..58.
void handle_command_mode(Editor& e);

// Reports run-time error `code` (message 7 for "om", else message 8 with the code), closes the
// open file, waits for one key from the console (not recorded, not played) and redraws the
// status line.
void error_handler(Editor& e, const std::string& code);

// Start-up, then the main loop; the exit status (1 with e.stop_message when start-up stopped).
int run(Editor& e);

}  // namespace core
