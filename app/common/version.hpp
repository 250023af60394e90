// What --version prints.
#pragma once

#include <string>

#include "app/common/options.hpp"

namespace app {

// Two lines: the program with the package's version, then what the program is, with the
// version its sign-on screen shows.
std::string version_message(const Environment& env);

}  // namespace app
