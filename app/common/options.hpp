// The programs' command line: options, their checks, and NAME turned into a DOS command tail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/editor.hpp"
#include "host/render_style.hpp"
#include "machine/machine.hpp"

namespace app {

enum class Action { edit, keys, help, version, recovered };

struct Options {
  Action action = Action::edit;
  std::vector<machine::DriveMapping> drives;  // --drive L=DIR, host roots absolute
  std::string settings_file;                  // host file standing for \MERIVEX.FNC
  std::string printer_file;                   // --printer FILE
  std::string printer_queue;                  // --printer-queue NAME
  std::uint32_t memory_kb = 704;              // --memory; the build's largest unless given
  bool mono = false;                          // PC only
  core::LineEnds line_ends = core::LineEnds::keep;  // --line-ends keep|dos|lf
  core::Charset charset = core::Charset::keep;       // --charset keep|cp437|utf-8
  std::optional<host::ColourMode> colours;   // --colours 16|256|truecolor; else guessed
  std::string name;                           // NAME as given
};

// What the program runs on: which build, and the parts of the environment the options use.
struct Environment {
  bool pc = true;                  // false for the INT 49h build (no --mono)
  std::string program_name;        // for messages
  std::string version_text;        // the sign-on screen's, for --version
  std::string package_version;     // for --version
  std::string working_directory;   // absolute host directory
  std::string home;                // $HOME, may be empty
  std::string config_home;         // $XDG_CONFIG_HOME, may be empty
};

struct ParseResult {
  Options options;
  int exit_status = -1;  // -1: go on; else stop with this status after printing `message`
  std::string message;   // one line (stderr for errors, stdout for --help and --version)
};

ParseResult parse_options(const std::vector<std::string>& args, const Environment& env);

// The usage text for --help.
std::string usage_text(const Environment& env);

// The drive mappings the machine gets: C: = "/" unless mapped otherwise, then the options'.
std::vector<machine::DriveMapping> drive_table(const Options& options);

// The longest command tail DOS hands over after the blank that follows the program name.
inline constexpr std::size_t max_command_tail = 125;

// NAME as the DOS command tail: a name holding "/" becomes the DOS path of that host file on
// the drive whose host root holds it (the deepest such root); other names pass unchanged.
// Empty when the host path lies on no drive.
std::string command_tail_for(const std::string& name, const std::vector<machine::DriveMapping>& drives,
                             const std::string& working_directory);

// The machine the options describe; `command_tail` as made by command_tail_for.
machine::MachineConfig machine_config(const Options& options, const Environment& env,
                                      machine::MachineKind kind, const std::string& command_tail);

// A one-line reason why the machine cannot be built (a drive mapped to a missing directory),
// or "" when it can.
std::string missing_drive_directory(const std::vector<machine::DriveMapping>& drives);

}  // namespace app
