// Numbered sections of lines: asking for their bounds, reading one into the current buffer
// and writing one out to a file (choices R and W of the file-operation menu; P uses the bounds).
#pragma once

#include <string>

#include "core/editor.hpp"

namespace files {

// How the two bounds of "BEGIN. OF SECTION:" / "END OF SECTION:" are offered and checked.
struct SectionRules {
  bool first_defaults_to_one;   // a first mark of 0 or less is offered as 1 (else as itself)
  bool first_within_count;      // the first line must not exceed the buffer's line_count
  bool last_defaults_to_first;  // a last mark of 0 is offered as the first line
  bool last_cut_to_count;       // a last line above line_count becomes line_count
};
inline constexpr SectionRules read_rules{true, false, true, false};
inline constexpr SectionRules write_rules{true, true, true, true};
inline constexpr SectionRules print_rules{false, true, false, true};

// Shows the section prompt and reads both bounds into `marks`' block_begin and block_end
// (each answer is stored before a cancel is acted on); `line_count` is the count they are
// checked against. Returns false when cancelled.
bool ask_section(core::Editor& e, core::EditBuffer& marks, int line_count,
                 const SectionRules& rules);

// R: `name` is a bare name in the current directory, already found present (unless it is a
// buffer's own file). Asks the bounds and the line to insert at; returns false when cancelled.
bool read_section(core::Editor& e, const std::string& name);
// W: asks the bounds and appends lines block_begin..block_end of the current buffer to `name`
// (created when absent). A full disk leaves a file that existed as it was; returns false when
// cancelled.
bool write_section(core::Editor& e, const std::string& name);

}  // namespace files
