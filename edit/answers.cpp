// Reading prompt answers for the block and tab commands, and ending a command on ESC.
#include "edit/answers.hpp"

#include "screen/messages.hpp"
#include "screen/prompt_input.hpp"
#include "screen/screen.hpp"

namespace edit {

std::string read_answer(core::Editor& e, int prompt, int index, const std::string& initial) {
  std::string answer = screen::read_prompt_field(e, prompt, index, initial);
  for (char& c : answer) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return answer;
}

bool read_number_into(core::Editor& e, int prompt, int index, int& value) {
  value = screen::field_number(read_answer(e, prompt, index, std::to_string(value)));
  return !e.outcome.prompt_cancelled;
}

void end_on_escape(core::Editor& e) {
  e.buffer().mode = core::Mode::command;
  screen::set_mode_cursor(e);
  screen::show_status(e);
}

}  // namespace edit
