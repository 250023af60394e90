// merivex-pc: the editor on the emulated IBM-PC compatible.
#include "app/common/run_editor.hpp"
#include "console/pc/pc_build_values.hpp"
#include "console/pc/pc_console.hpp"

int main(int argc, char** argv) {
  return app::run_program(argc, argv, {machine::MachineKind::pc, console::pc::build_values(),
                                       app::make_console<console::pc::PcConsole>});
}
