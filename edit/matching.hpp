// Matching symbols: ^K, ^P, and the partner display used after typing.
#pragma once

#include "core/editor.hpp"

namespace edit {

void kiss(core::Editor& e, int seconds);
void kiss_command(core::Editor& e);                 // 17
void parenthesis_switch_command(core::Editor& e);   // 22

}  // namespace edit
