// Answers to the prompts of the block and tab commands.
#pragma once

#include <string>

#include "core/editor.hpp"

namespace edit {

// Reads field `index` of prompt `prompt` (already shown), starting from `initial`; returns the
// answer upper-cased (a..z only). Callers test e.outcome.prompt_cancelled afterwards.
std::string read_answer(core::Editor& e, int prompt, int index, const std::string& initial);
// Reads a number field of prompt `prompt` into `value`, offering its present value; the
// answer is stored also when the field is left with ESC. False after ESC.
bool read_number_into(core::Editor& e, int prompt, int index, int& value);
// Ends a command whose prompt was left with ESC: COMMAND mode and its cursor, show_status.
void end_on_escape(core::Editor& e);

}  // namespace edit
