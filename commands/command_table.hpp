// The command table: the handler of each command code 1..63.
#pragma once

#include "commands/dispatch.hpp"
#include "console/command_codes.hpp"

namespace core {

inline constexpr int command_count = console::command::count;

// The handler of `code`; codes outside 1..63 get the no-operation handler.
Handler command_handler(int code);

}  // namespace core
