#pragma once
// The host's texts are UTF-8; the system's W functions take and give UTF-16.
#include <string>
#include <string_view>

namespace orv {

std::wstring toWide(std::string_view text);
std::string fromWide(std::wstring_view text);

// The system's words for an error code, starting in lower case, without the closing full stop:
// "the system cannot find the file specified". Codes of a library of their own (WinHTTP's) are
// worded by that library's `module`.
std::string windowsReason(unsigned long code, void* module = nullptr);

}  // namespace orv
