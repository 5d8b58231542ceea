#pragma once
// The error raised when a text cannot be read as the number, date or time it should hold.
#include <stdexcept>

class ErroConversao : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
