/*
 * Shows a numbered prompt, reads its field and folds the answer to capitals, so callers can
 * compare it with capital letters directly.
 */
#include "files/dialogue.hpp"

#include "screen/messages.hpp"
#include "screen/prompt_input.hpp"

namespace files {

std::string ask_upper(core::Editor& e, int prompt, const std::string& initial) {
  screen::show_prompt(e, prompt);
  std::string answer = screen::read_prompt_field(e, prompt, 0, initial);
  for (char& c : answer) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return answer;
}

}  // namespace files
