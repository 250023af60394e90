/*
 * Builds the DOS machine first, because the BIOS reset and start mark need the object.
 */
#include "machine/machine.hpp"

#include "machine/dos_setup.hpp"

namespace machine {

std::unique_ptr<Machine> make_machine(MachineConfig config, HostPorts ports) {
  std::unique_ptr<Machine> m = build_dos_machine(std::move(config), ports);
  reset_bios(*m);
  mark_started(*m);
  return m;
}

}  // namespace machine
