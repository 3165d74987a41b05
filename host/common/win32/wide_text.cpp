/*
 * Converts text between UTF-8 and UTF-16 and words error codes on top of that, calling the system
 * twice for each conversion: first without a buffer to learn the size, then to fill a string of
 * exactly that size.
 */
#include "common/win32/wide_text.h"

#include <windows.h>

#include <cctype>

namespace orv {

std::wstring toWide(std::string_view text) {
  // The system call takes a length of zero as an error, so empty text never reaches it.
  if (text.empty()) return {};
  int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string fromWide(std::wstring_view text) {
  if (text.empty()) return {};
  int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::string windowsReason(unsigned long code, void* module) {
  wchar_t* words = nullptr;
  DWORD from = module ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM;
  DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | from | FORMAT_MESSAGE_IGNORE_INSERTS,
                             static_cast<HMODULE>(module), code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  // A code without a message text becomes its number, such as "error 5".
  std::string reason = n ? fromWide(std::wstring_view(words, n)) : "error " + std::to_string(code);
  if (words) ::LocalFree(words);
  // "Access is denied.\r\n" loses its line end and then its full stop here, so the words can stand
  // inside a longer message.
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' ' || reason.back() == '.'))
    reason.pop_back();
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  return reason;
}

}  // namespace orv
