// The browser on Windows: found along the candidates (Edge first), started in application mode on
// the page, found by the page's title, made a borderless child of the main window, and ended with
// its whole process tree.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "common/constants.h"
#include "common/paths.h"
#include "common/process.h"
#include "common/win32/wide_text.h"
#include "desktop/browser_command.h"
#include "desktop/win32/shell.h"

namespace orv::win32 {

namespace {

constexpr auto kSearchLimit = std::chrono::seconds(30);
constexpr auto kSearchPause = std::chrono::milliseconds(120);
constexpr int kFocusDelays[] = {0, 100, 300, 700, 1400};
constexpr LONG_PTR kStyleCleared = 0x80CF0000;  // popup, caption, system menu, frame, minimize, maximize
constexpr LONG_PTR kStyleSet = WS_CHILD | WS_VISIBLE;

std::mutex browserMutex;
pid_t browserPid = 0;  // guarded by browserMutex
bool closing = false;  // guarded by browserMutex: set by cleanupBrowser, after which nothing is started

std::wstring environment(const wchar_t* name) {
  wchar_t buf[MAX_PATH];
  DWORD n = ::GetEnvironmentVariableW(name, buf, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(buf, n) : std::wstring();
}

bool isFile(const std::filesystem::path& path) {
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The program along PATH; the working folder is not searched.
std::filesystem::path alongPath(const wchar_t* program) {
  std::wstring path = environment(L"PATH");
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(L';', start);
    std::wstring folder = path.substr(start, end - start);
    if (!folder.empty() && isFile(std::filesystem::path(folder) / program)) return std::filesystem::path(folder) / program;
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return {};
}

Result<std::filesystem::path> findBrowser() {
  const std::filesystem::path edge = L"Microsoft\\Edge\\Application\\msedge.exe";
  const std::filesystem::path chrome = L"Google\\Chrome\\Application\\chrome.exe";
  const std::pair<const wchar_t*, const std::filesystem::path*> installed[] = {
      {L"ProgramFiles(x86)", &edge}, {L"ProgramFiles", &edge},      {L"LOCALAPPDATA", &edge},
      {L"ProgramFiles", &chrome},    {L"ProgramFiles(x86)", &chrome}, {L"LOCALAPPDATA", &chrome},
  };
  for (auto [variable, fixed] : installed) {
    std::wstring folder = environment(variable);
    if (!folder.empty() && isFile(std::filesystem::path(folder) / *fixed)) return std::filesystem::path(folder) / *fixed;
  }
  for (const wchar_t* program : {L"msedge.exe", L"chrome.exe"})
    if (auto found = alongPath(program); !found.empty()) return found;
  return fail("Microsoft Edge was not found. Orvanta requires the Windows Edge engine");
}

std::wstring classOf(const User32& f, HWND window) {
  wchar_t name[256];
  int n = f.GetClassNameW(window, name, 256);
  return std::wstring(name, n > 0 ? static_cast<std::size_t>(n) : 0);
}

struct Search {
  const User32* f;
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK enumWindowProc(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<Search*>(parameter);
  const User32& f = *search.f;
  if (window == shellWindows().main || !f.IsWindowVisible(window)) return TRUE;
  int length = f.GetWindowTextLengthW(window);
  if (length <= 0) return TRUE;
  std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
  title.resize(static_cast<std::size_t>(std::max(f.GetWindowTextW(window, title.data(), length + 1), 0)));
  if (title != search.title || !classOf(f, window).starts_with(L"Chrome_WidgetWin_")) return TRUE;
  search.found = window;
  return FALSE;
}

struct SurfaceSearch {
  const User32* f;
  HWND found = nullptr;
};

BOOL CALLBACK enumChildWindowProc(HWND window, LPARAM parameter) {
  auto& search = *reinterpret_cast<SurfaceSearch*>(parameter);
  if (classOf(*search.f, window).find(L"Chrome_RenderWidgetHostHWND") == std::wstring::npos) return TRUE;
  search.found = window;
  return FALSE;
}

Result<void> embedBrowserWindow(const User32& f, HWND window) {
  HWND main = shellWindows().main;
  f.ShowWindow(window, SW_HIDE);
  f.SetWindowLongPtrW(window, GWL_STYLE, (f.GetWindowLongPtrW(window, GWL_STYLE) & ~kStyleCleared) | kStyleSet);
  f.SetWindowLongPtrW(window, GWL_EXSTYLE, (f.GetWindowLongPtrW(window, GWL_EXSTYLE) & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW);
  f.SetParent(window, main);
  if (f.GetParent(window) != main) return fail("Windows could not attach the Velmora interface to the EXE window");
  // The main window's thread keeps sharing the browser's input, so that the focus set on the
  // browser's surface stays there and keys typed in the window go to it. Parted again, the main
  // window's thread would have no focus, and keys would come to the main window as system keys
  // (WM_SYSKEYDOWN), which the browser does not type.
  f.AttachThreadInput(f.GetWindowThreadProcessId(main, nullptr), f.GetWindowThreadProcessId(window, nullptr), TRUE);
  shellWindows().browser = window;
  f.SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
  f.ShowWindow(window, SW_SHOW);
  resizeBrowser(f);
  for (int delay : kFocusDelays) {
    std::thread([&f, delay] {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
      if (HWND target = shellWindows().main) f.PostMessageW(target, kFocusRequest, 0, 0);
    }).detach();
  }
  return {};
}

}  // namespace

Result<void> launchAndEmbedBrowser(const User32& f, const std::string& pageURL, const std::string& sessionTitle, Logger& log) {
  auto browser = findBrowser();
  if (!browser) return std::unexpected(browser.error());
  auto profile = applicationCacheDir() / L"BrowserProfile";
  if (auto made = makeFolders(profile, 0700); !made)
    return std::unexpected(wrapError("cannot create the Velmora application profile", made.error()));
  std::vector<std::string> argv{fromWide(browser->wstring())};
  for (auto& arg : browserArguments(pageURL, fromWide(profile.wstring()))) argv.push_back(std::move(arg));
  {
    // Starting under the lock means a browser is either ended by cleanupBrowser or never started.
    std::lock_guard lock(browserMutex);
    if (closing) return {};  // the window closed first
    auto pid = spawnProgram(argv, true);
    if (!pid) return std::unexpected(wrapError("cannot start the embedded Velmora engine", pid.error()));
    browserPid = *pid;
  }
  log.write("embedded native application engine started: " + argv[0]);

  auto until = std::chrono::steady_clock::now() + kSearchLimit;
  while (std::chrono::steady_clock::now() < until) {
    if (shellClosing()) return {};
    Search search{&f, toWide(sessionTitle)};
    f.EnumWindows(enumWindowProc, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
      if (auto embedded = embedBrowserWindow(f, search.found); !embedded) return embedded;
      log.write("Velmora application surface embedded into native EXE window");
      return {};
    }
    std::this_thread::sleep_for(kSearchPause);
  }
  return fail("the Velmora application surface did not initialise within 30 seconds");
}

HWND browserInputSurface(const User32& f) {
  HWND browser = shellWindows().browser;
  if (!browser) return nullptr;
  SurfaceSearch search{&f};
  f.EnumChildWindows(browser, enumChildWindowProc, reinterpret_cast<LPARAM>(&search));
  return search.found ? search.found : browser;
}

void focusBrowserInputSurface(const User32& f) {
  HWND target = browserInputSurface(f);
  if (!target) return;
  f.SetForegroundWindow(shellWindows().main);
  f.SetFocus(target);
}

bool shellClosing() {
  std::lock_guard lock(browserMutex);
  return closing;
}

void cleanupBrowser() {
  pid_t pid = 0;
  {
    std::lock_guard lock(browserMutex);
    closing = true;
    pid = std::exchange(browserPid, 0);
  }
  if (pid) endProcessGroup(pid, kBrowserEndGrace);
  shellWindows().browser = nullptr;
}

}  // namespace orv::win32
