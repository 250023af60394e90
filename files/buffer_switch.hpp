// Switching between the primary and the alternate buffer.
#pragma once

#include "core/editor.hpp"

namespace files {

// Makes the other buffer current, opening the alternate buffer first if it is not open: asks
// for its file name and reads the file.
void switch_buffer(core::Editor& e);

}  // namespace files
