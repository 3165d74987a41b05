#pragma once
// A request the service turns down: the status and the error it answers with.
#include <expected>
#include <string>

namespace orv {

struct Refusal {
  int status;
  std::string message;
};

template <class T>
using Decoded = std::expected<T, Refusal>;

}  // namespace orv
