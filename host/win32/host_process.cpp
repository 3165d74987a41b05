#include "host_process.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <mutex>

#include "common/win32/wide_text.h"

namespace orv {

namespace {
std::function<void()> endingWork;  // set once, before any other thread starts

BOOL WINAPI onConsoleEvent(DWORD) {
  static std::once_flag once;
  std::call_once(once, endingWork);
  std::_Exit(STATUS_CONTROL_C_EXIT);
}
}  // namespace

// The arguments that main() gets are in the ANSI code page; the wide command line holds every name.
std::vector<std::string> programArguments(int, char**) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(fromWide(wide[i]));
  ::LocalFree(wide);
  return args;
}

// Ctrl+C, Ctrl+Break and the console's closing: the handler runs on a thread of its own.
void endOnRequest(std::function<void()> beforeEnd) {
  endingWork = std::move(beforeEnd);
  ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void waitForEnd() {
  for (;;) ::Sleep(INFINITE);
}

}  // namespace orv
