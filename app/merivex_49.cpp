// merivex-49: the editor on the emulated INT 49h machine.
#include "app/common/run_editor.hpp"
#include "console/int49/int49_build_values.hpp"
#include "console/int49/int49_console.hpp"

int main(int argc, char** argv) {
  return app::run_program(argc, argv, {machine::MachineKind::int49, console::int49::build_values(),
                                       app::make_console<console::int49::Int49Console>});
}
