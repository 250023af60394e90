// The values of the PC build.
#pragma once

#include "console/build_values.hpp"

namespace console::pc {

const BuildValues& build_values();

}  // namespace console::pc
