/*
 * Builds the two-line version text from the environment, where env.pc chooses which emulated
 * machine the second line names.
 */
#include "app/common/version.hpp"

namespace app {

std::string version_message(const Environment& env) {
  std::string text = env.program_name + " (MERIVEX) " + env.package_version;
  text += "\nfull-screen modal programming editor on ";
  text += env.pc ? "an emulated IBM-PC compatible" : "the emulated INT 49h machine";
  text += " (its screen shows ";
  text += env.version_text;
  text += ')';
  return text;
}

}  // namespace app
