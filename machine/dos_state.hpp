// State MS-DOS keeps: memory blocks, drives and current directories, open files, searches.
#pragma once

#include <cstdint>

namespace machine {

struct DosState {
  std::uint8_t current_drive = 2;  // 0 = A
};

}  // namespace machine
