/*
 * Takes a program from its arguments to its exit status. run_program parses the options, lets the
 * actions that need no editor return early, and works out the drives and the command tail before
 * it asks for a terminal. run_on_terminal then builds terminal, machine, console and editor, in
 * that order, and runs the editor until it ends or its input closes. One Safekeeping object goes
 * through the whole run collecting lines and flags. Its lines are printed after the terminal is
 * restored, and final_status works the flags into the exit status.
 */
#include "app/common/run_editor.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/common/key_viewer.hpp"
#include "app/common/options.hpp"
#include "app/common/recovery.hpp"
#include "app/common/recovery_list.hpp"
#include "app/common/safekeeping.hpp"
#include "core/editor.hpp"
#include "commands/main_loop.hpp"
#include "host/fd_io.hpp"
#include "host/printers.hpp"
#include "host/real_clock.hpp"
#include "host/real_terminal.hpp"
#include "host/terminal_guard.hpp"

namespace app {
namespace {

// An unset variable and an empty one look the same to the callers.
std::string environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

Environment real_environment(const ProgramBuild& build) {
  Environment env;
  env.pc = build.kind == machine::MachineKind::pc;
  env.program_name = build.values.program_name;
  env.version_text = build.values.version_text;
  env.package_version = MERIVEX_PACKAGE_VERSION;
  std::error_code error;
  // With an error code the call does not throw for a directory that is gone; the working directory
  // is then empty.
  env.working_directory = std::filesystem::current_path(error).string();
  env.home = environment_value("HOME");
  env.config_home = environment_value("XDG_CONFIG_HOME");
  return env;
}

std::vector<std::filesystem::path> places_of_recovery() {
  return recovery_places(environment_value("XDG_STATE_HOME"), environment_value("HOME"),
                         environment_value("TMPDIR"));
}

// Written straight to the descriptor: the program uses no iostreams, whose set-up would cost
// every start more than its own start-up code.
void put_line(int fd, const std::string& text) { host::write_all(fd, text + '\n'); }

// Hands the status back so that a caller can report and leave in one return statement.
int fail(const Environment& env, int status, const std::string& message) {
  put_line(STDERR_FILENO, env.program_name + ": " + message);
  return status;
}

// A printer file wins over a queue when both are given. With neither the result is null, and that
// null is what the machine receives as its printer.
std::unique_ptr<host::PrinterSink> make_printer(const Options& options) {
  if (!options.printer_file.empty()) return std::make_unique<host::FilePrinter>(options.printer_file);
  if (!options.printer_queue.empty()) return std::make_unique<host::QueuePrinter>(options.printer_queue);
  return nullptr;
}

// The editor on the real terminal. The terminal is given back before anything is written to
// stderr, so every line appears on the normal screen. A signal that would end the program only
// sets a flag that the next key wait turns into InputClosed, so the text is saved between
// operations.
int run_on_terminal(const machine::MachineConfig& config, const Options& options,
                    const ProgramBuild& build, Safekeeping& keeping, std::string& message) {
  // Clock, printer and terminal are declared ahead of the machine, which is given pointers to
  // them. Locals are destroyed in reverse order, so the machine goes before the devices it points
  // to.
  host::RealClock clock;
  std::unique_ptr<host::PrinterSink> printer = make_printer(options);
  // Switched on before the terminal is set up, so that a signal arriving during the set-up is
  // deferred too.
  host::terminal_guard::defer_termination(true);
  host::RealTerminalOptions terminal_options = host::terminal_options_from_environment();
  // The option overrides the colours found in the environment; without it those stay.
  if (options.colours) terminal_options.render.colours = *options.colours;
  host::RealTerminal terminal(terminal_options);
  std::unique_ptr<machine::Machine> m =
      machine::make_machine(config, {&terminal, &clock, printer.get()});
  std::unique_ptr<console::Console> console = build.make_console(*m);
  core::Editor editor(*m, *console, build.values);
  editor.startup.line_ends = options.line_ends;
  editor.startup.charset = options.charset;
  // The hooks must be in place before core::run, or files opened as the editor starts would not be
  // noted.
  watch_buffers(editor, keeping);
  int status = 1;
  try {
    status = core::run(editor);
    // Only the normal end needs this call: after InputClosed, stop_with_recovery names the earlier
    // files itself, before it writes new ones.
    name_earlier_recoveries(editor, keeping);
  } catch (const host::InputClosed&) {
    // The signal is 0 when the input closed without one; stop_with_recovery then reports a closed
    // terminal and gives status 1.
    status = stop_with_recovery(editor, keeping, host::terminal_guard::termination_signal());
  }
  terminal.restore();
  if (!editor.stop_message.empty()) message = editor.stop_message;
  return status;
}

}  // namespace

int run_program(const std::vector<std::string>& args, const ProgramBuild& build) {
  const Environment env = real_environment(build);
  const ParseResult parsed = parse_options(args, env);
  // Parsing gives three outcomes: 0 prints its message to stdout and ends well, a positive status
  // prints to stderr and fails, and a negative one means there is a run to carry on with.
  if (parsed.exit_status == 0) {
    put_line(STDOUT_FILENO, parsed.message);
    return 0;
  }
  if (parsed.exit_status > 0) {
    put_line(STDERR_FILENO, parsed.message);
    return parsed.exit_status;
  }
  const Options& options = parsed.options;
  if (options.action == Action::keys) return run_key_viewer(build.kind, env.program_name);
  // Lives here and not in run_on_terminal because the editor's hooks refer to it, and because its
  // lines and flags are read after the editor is gone.
  Safekeeping keeping;
  keeping.places = places_of_recovery();
  keeping.program_name = env.program_name;
  if (options.action == Action::recovered) {
    put_line(STDOUT_FILENO, recovery_listing(keeping.places));
    return 0;
  }
  const std::vector<machine::DriveMapping> drives = drive_table(options);
  if (const std::string missing = missing_drive_directory(drives); !missing.empty()) {
    return fail(env, 1, missing);
  }
  const std::string tail = command_tail_for(options.name, drives, env.working_directory);
  // An empty tail is an error only when a name was given; without a name it is the normal case.
  if (!options.name.empty() && tail.empty()) {
    return fail(env, 2, options.name + " lies on no drive (try --drive)");
  }
  // A longer tail would reach the editor cut short and name another file.
  if (tail.size() > max_command_tail) {
    return fail(env, 2, "NAME is longer than " + std::to_string(max_command_tail) + " characters as a DOS path");
  }
  // Tested after the options and the name, so their errors are reported even with redirected
  // input, and the recovery listing above works without a terminal.
  if (isatty(STDIN_FILENO) == 0) return fail(env, 1, "standard input is not a terminal");
  std::string message;
  try {
    const int status =
        run_on_terminal(machine_config(options, env, build.kind, tail), options, build, keeping, message);
    for (const std::string& line : keeping.lines) put_line(STDERR_FILENO, line);
    // A stop message never goes with success: status 0 becomes 1, while any other status is kept.
    if (!message.empty()) return fail(env, status == 0 ? 1 : status, message);
    return final_status(status, keeping);
  } catch (const std::runtime_error& error) {
    return fail(env, 1, error.what());
  }
}

int run_program(int argc, char** argv, const ProgramBuild& build) {
  return run_program(std::vector<std::string>(argv + 1, argv + argc), build);
}

}  // namespace app
