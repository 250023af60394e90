// The editor's one run-time error: a two-letter code that abandons the operation in progress
// and reaches `error_handler`. The codes are listed in core/error_codes.hpp.
#pragma once

#include <string>

namespace core {

struct RunError {
  std::string code;  // two letters
};

[[noreturn]] inline void raise_error(const char* code) { throw RunError{code}; }

}  // namespace core
