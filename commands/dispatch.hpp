// Running commands by their code (1..63) through the command table.
#pragma once

#include "core/editor.hpp"

namespace core {

using Handler = void (*)(Editor&);

// Clears the repeat flags as the dispatcher does, then runs the handler of e.keys.command_code.
void dispatch_command(Editor& e);
// Sets e.keys.command_code = code and dispatches.
void run_command(Editor& e, int code);

}  // namespace core
