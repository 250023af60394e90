// The command table: the handler of each command code 1..63.
#pragma once

#include "commands/dispatch.hpp"

namespace core {

inline constexpr int command_count = 63;

// The handler of `code`; codes outside 1..63 get the no-operation handler.
Handler command_handler(int code);

}  // namespace core
