// The Windows shell once its window has closed: a launch thread that comes to start the browser only
// then starts none, since nothing would end it. The stand-in browser (browser_standin.exe, built
// beside this program) is put where the shell looks for Edge.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/log.h"
#include "desktop/session.h"
#include "desktop/win32/shell.h"
#include "temp_dir.h"

namespace {

// An environment variable of this process set for the object's life, then put back as it was.
class EnvironmentValue {
 public:
  EnvironmentValue(const wchar_t* name, const std::wstring& value) : name_(name) {
    wchar_t before[32767];
    DWORD n = ::GetEnvironmentVariableW(name, before, 32767);
    if (n > 0 && n < 32767) before_ = std::wstring(before, n);
    ::SetEnvironmentVariableW(name, value.c_str());
  }
  ~EnvironmentValue() { ::SetEnvironmentVariableW(name_, before_ ? before_->c_str() : nullptr); }
  EnvironmentValue(const EnvironmentValue&) = delete;
  EnvironmentValue& operator=(const EnvironmentValue&) = delete;

 private:
  const wchar_t* name_;
  std::optional<std::wstring> before_;
};

std::filesystem::path besideThisProgram(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path() / name;
}

// Whether a process runs the program file: one started is there from CreateProcess on.
bool runs(const std::filesystem::path& program) {
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more && !found; more = ::Process32NextW(snapshot, &entry)) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) continue;
    wchar_t image[MAX_PATH];
    DWORD n = MAX_PATH;
    found = ::QueryFullProcessImageNameW(process, 0, image, &n) && !_wcsicmp(image, program.c_str());
    ::CloseHandle(process);
  }
  ::CloseHandle(snapshot);
  return found;
}

TEST(WindowsShellClosing, ALaunchThatComesAfterTheWindowClosedStartsNoBrowserAndDoesNotFail) {
  TempDir dir;
  auto edge = dir.path / L"Microsoft" / L"Edge" / L"Application" / L"msedge.exe";
  std::filesystem::create_directories(edge.parent_path());
  std::filesystem::copy_file(besideThisProgram(L"browser_standin.exe"), edge);
  // Only the stand-in is found: the program folders, looked through first, are empty.
  EnvironmentValue local(L"LOCALAPPDATA", dir.path.wstring());
  EnvironmentValue programs(L"ProgramFiles", (dir.path / L"programs").wstring());
  EnvironmentValue programs86(L"ProgramFiles(x86)", (dir.path / L"programs").wstring());
  const auto& f = orv::win32::user32();
  ASSERT_TRUE(f) << f.error().message;
  orv::Logger log(stderr);
  std::string session = orv::makeSessionTitle(static_cast<long>(::GetCurrentProcessId()), 1);

  orv::win32::cleanupBrowser();  // what the main window's end does
  auto launched = orv::win32::launchAndEmbedBrowser(*f, orv::makePageURL("http://127.0.0.1:9/", session), session, log);
  bool started = runs(edge);
  orv::win32::cleanupBrowser();
  EXPECT_TRUE(launched) << launched.error().message;
  EXPECT_FALSE(started);
}

}  // namespace
