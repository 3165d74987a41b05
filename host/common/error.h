#pragma once
// Failures travel as values carrying one English message.
#include <expected>
#include <string>
#include <string_view>

namespace orv {

struct Error {
  std::string message;
};

// Puts the caller's own words in front of an inner failure: "words: inner".
inline Error wrapError(std::string_view words, const Error& inner) {
  return Error{std::string(words) + ": " + inner.message};
}

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) {
  return std::unexpected(Error{std::move(message)});
}

}  // namespace orv
