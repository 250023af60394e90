// Start-up: from program entry to the first edit screen.
#pragma once

#include "core/editor.hpp"

namespace core {

// Runs the start-up sequence: line store and primary buffer, sign-on banner and its 2-second
// wait, key recordings from the settings file, the file name (command tail or asked), the file
// read, the first screen. A run-time error in a step is reported by error_handler and the
// sequence goes on with the next step. Returns false, with e.stop_message and e.exit_status 1,
// when DOS gave the line store no memory at all.
bool start_up(Editor& e);

// The command tail as start-up takes it: leading blanks removed, trailing blanks kept.
std::string command_line_name(Editor& e);

}  // namespace core
