// The help screen (command H).
#pragma once

#include "core/editor.hpp"

namespace screen {

void show_help(core::Editor& e);

}  // namespace screen
