// Command P: prints a numbered section of the current buffer, as it stands, on the printer.
#pragma once

#include "core/editor.hpp"

namespace files {

// Asks the section (it becomes the marked block), tests the printer once, then sends each
// line followed by CR LF and a form feed with CR LF at the end.
void print_text(core::Editor& e);

}  // namespace files
