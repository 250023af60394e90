// Asking a numbered prompt of the file commands.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace files {

// show_prompt(prompt), then its field read from `initial`, upper-cased (a..z only). The
// caller tests e.outcome.prompt_cancelled first.
std::string ask_upper(core::Editor& e, int prompt, const std::string& initial);

}  // namespace files
