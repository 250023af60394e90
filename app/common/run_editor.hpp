// Running one of the programs: options, the real host, the machine, the editor, the exit status.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "console/build_values.hpp"
#include "console/console.hpp"
#include "machine/machine.hpp"

namespace app {

// What differs between the two programs.
struct ProgramBuild {
  machine::MachineKind kind;
  const console::BuildValues& values;
  std::unique_ptr<console::Console> (*make_console)(machine::Machine& m);
};

// The console of type C (a backend class constructed from the machine), for ProgramBuild.
template <class C>
std::unique_ptr<console::Console> make_console(machine::Machine& m) {
  return std::make_unique<C>(m);
}

// The whole program for `args` (without the program name). Errors before the editor runs are
// one line on stderr: status 2 for bad options, 1 for other failures to start; 0 after Quit.
int run_program(const std::vector<std::string>& args, const ProgramBuild& build);

// main's arguments as they come.
int run_program(int argc, char** argv, const ProgramBuild& build);

}  // namespace app
