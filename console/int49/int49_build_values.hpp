// The values of the INT 49h build.
#pragma once

#include "console/build_values.hpp"

namespace console::int49 {

const BuildValues& build_values();

}  // namespace console::int49
