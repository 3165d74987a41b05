#pragma once
// X authority files: the cookies that let a client of another user onto the display.
#include <string>
#include <string_view>

namespace orv {

// The entries of an X authority file (its bytes) that serve `display` ("[host]:number[.screen]"),
// in the same format; entries for any display number count too. Empty when none does, or when the
// file or the display name is malformed.
std::string cookiesForDisplay(std::string_view authority, std::string_view display);

}  // namespace orv
