// The desktop shell on Windows: the main window, its message loop and the launch task beside it.
#include <windows.h>

#include <chrono>
#include <future>
#include <thread>

#include "common/constants.h"
#include "common/files.h"
#include "common/paths.h"
#include "common/process.h"
#include "common/win32/wide_text.h"
#include "desktop/desktop.h"
#include "desktop/session.h"
#include "desktop/win32/shell.h"
#include "desktop/window_geometry.h"
#include "webtree.h"
#include "window_close.h"

namespace orv {

namespace win32 {

// Shared by the window's thread and the detached launch task, which stores the browser's handle
// here once it is embedded.
ShellWindows& shellWindows() {
  static ShellWindows windows;
  return windows;
}

void resizeBrowser(const User32& f) {
  HWND main = shellWindows().main, browser = shellWindows().browser;
  RECT client{};
  // WM_SIZE arrives before the browser is embedded, and even while the main window is still being
  // created; nothing is moved then. Embedding calls this again to catch up.
  if (!main || !browser || !f.GetClientRect(main, &client)) return;
  f.MoveWindow(browser, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
}

namespace {

constexpr wchar_t kWindowClass[] = L"OrvantaNativeV714";
// WS_CLIPCHILDREN keeps the main window from painting over the embedded browser.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

WindowClose* windowCloseOfShell = nullptr;  // set while runDesktop runs

// Keyboard and input-method messages, which the main window hands to the browser.
bool isForwarded(UINT message) {
  // The first range runs over key down, key up and character messages together with their system
  // variants.
  return (message >= WM_KEYDOWN && message <= WM_SYSDEADCHAR) || message == WM_UNICHAR ||
         (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION) ||
         (message >= WM_IME_SETCONTEXT && message <= WM_IME_CHAR) || message == WM_IME_REQUEST ||
         message == WM_IME_KEYDOWN || message == WM_IME_KEYUP;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Dereferenced unchecked because runDesktop creates the window only after user32 has loaded.
  const User32& f = *user32();
  switch (message) {
    case WM_DESTROY:
      // Also marks the shell as closing, which makes a launch task that is still searching give
      // up.
      cleanupBrowser();
      f.PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      resizeBrowser(f);
      return 0;
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    // Posted several times by the embedding code, after growing delays, so the focus is set again
    // while the browser is still starting.
    case kFocusRequest:
      focusBrowserInputSurface(f);
      return 0;
    case WM_CLOSE:
      // While the page holds unsaved changes it asks the user first, and kCloseNow follows its yes.
      if (!windowCloseOfShell || windowCloseOfShell->requestClose() == WindowClose::Decision::closeNow)
        f.DestroyWindow(window);
      return 0;
    // Arrives as a posted message because DestroyWindow works only on the thread that created the
    // window.
    case kCloseNow:
      f.DestroyWindow(window);
      return 0;
    case WM_MOUSEACTIVATE:
      focusBrowserInputSurface(f);
      return MA_ACTIVATE;
    // Reports the background as erased, so no black is painted before the browser's content.
    case WM_ERASEBKGND:
      return 1;
    default:
      return f.DefWindowProcW(window, message, wParam, lParam);
  }
}

// The icon of the web tree, copied to the cache folder and loaded from there.
void setWindowIcon(const User32& f, HWND window) {
  // The icon is optional: every failure below just leaves the window without it.
  const EmbeddedFile* icon = findWebFile(embeddedWebFiles(), "assets/Orvanta.ico");
  if (!icon) return;
  auto cacheDir = applicationCacheDir();
  (void)makeFolders(cacheDir, 0755);  // a failure shows as the write failing
  auto copy = cacheDir / L"Orvanta.ico";
  // "N" keeps child processes, such as the browser, from inheriting the file.
  std::FILE* out = ::_wfopen(copy.c_str(), L"wbN");
  if (!out) return;
  bool written = std::fwrite(icon->data.data(), 1, icon->data.size(), out) == icon->data.size();
  // Buffered bytes may fail to reach the disk only at closing, so a failed close also counts as an
  // incomplete copy.
  if (std::fclose(out) != 0 || !written) return;
  HANDLE loaded = f.LoadImageW(nullptr, copy.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE);
  if (!loaded) return;
  f.SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(loaded));
  f.SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(loaded));
}

// The window is created hidden; runDesktop shows it once its icon is set.
Result<HWND> createMainWindow(const User32& f) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = f.LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(f.GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  if (!f.RegisterClassExW(&windowClass))
    return fail("cannot register Velmora desktop window: " + windowsReason(::GetLastError()));
  WindowRect rect = mainWindowRect(f.GetSystemMetrics(SM_CXSCREEN), f.GetSystemMetrics(SM_CYSCREEN));
  HWND main = f.CreateWindowExW(WS_EX_APPWINDOW, kWindowClass, toWide(kProductTitle).c_str(), kWindowStyle, rect.x,
                                rect.y, rect.width, rect.height, nullptr, nullptr, instance, nullptr);
  if (!main) return fail("cannot create Velmora desktop window: " + windowsReason(::GetLastError()));
  return main;
}

void runMessageLoop(const User32& f) {
  MSG msg;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error, and both end the loop.
  while (f.GetMessageW(&msg, nullptr, 0, 0) > 0) {
    HWND browser = shellWindows().browser;
    if (msg.hwnd == shellWindows().main && isForwarded(msg.message) && browser) {
      // Forwarded keys skip TranslateMessage, so no character message is made from them here as
      // well. The target is looked up for each message and falls back to the browser's top window
      // when no inner surface is found.
      f.PostMessageW(browserInputSurface(f), msg.message, msg.wParam, msg.lParam);
      continue;
    }
    f.TranslateMessage(&msg);
    f.DispatchMessageW(&msg);
  }
}

std::int64_t nanosecondsSinceEpoch() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

}  // namespace win32

using namespace win32;

void endBrowser() { cleanupBrowser(); }

unsigned long mainWindowHandle() {
  // Window handles have only 32 significant bits on 64-bit Windows too, so the narrower type loses
  // nothing.
  return static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(shellWindows().main.load()));
}

Result<void> runDesktop(const std::string& baseURL, Logger& log, WindowClose& windowClose) {
  const auto& loaded = user32();
  if (!loaded) return std::unexpected(wrapError("cannot create Velmora desktop window", loaded.error()));
  const User32& f = *loaded;
  // Process id and time together keep the window search from matching the page of another running
  // instance.
  std::string sessionTitle = makeSessionTitle(static_cast<long>(::GetCurrentProcessId()), nanosecondsSinceEpoch());
  std::string pageURL = makePageURL(baseURL, sessionTitle);
  // A missing function or a refusal changes nothing.
  if (f.SetProcessDpiAwarenessContext) f.SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  // Has to follow the DPI setting, which must be made before the process has windows and affects
  // the screen size measured inside.
  auto main = createMainWindow(f);
  if (!main) return std::unexpected(main.error());
  // Stored before the launch task starts, since that task needs it as the browser's parent.
  shellWindows().main = *main;
  setWindowIcon(f, *main);
  f.ShowWindow(*main, SW_SHOW);
  f.UpdateWindow(*main);

  // The launch task is not waited for: a window closed while it searches ends the program all the same.
  std::promise<Result<void>> promise;
  // Taken before the promise moves into the thread. The address and title are copied there because
  // the detached task can outlast this call.
  auto launched = promise.get_future();
  std::thread([&f, pageURL, sessionTitle, &log, main = *main, promise = std::move(promise)]() mutable {
    auto result = launchAndEmbedBrowser(f, pageURL, sessionTitle, log);
    // A failure caused by the window closing first is no failure of the launch.
    if (!result && shellClosing()) result = {};
    bool failed = !result.has_value();
    // The result is stored before WM_CLOSE is posted, so a loop ended by that message finds it
    // ready below.
    promise.set_value(std::move(result));
    if (failed) f.PostMessageW(main, WM_CLOSE, 0, 0);
  }).detach();
  windowCloseOfShell = &windowClose;
  windowClose.setCloser([&f, main = *main] { f.PostMessageW(main, kCloseNow, 0, 0); });
  runMessageLoop(f);
  // The loop is over, so neither side may keep reaching for the window or for the caller's object.
  windowClose.setCloser({});
  windowCloseOfShell = nullptr;

  // A zero wait only asks whether the task has finished. One still running counts as no error,
  // because the user closed the window first.
  if (launched.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    if (auto result = launched.get(); !result) return result;
  }
  // Covers a loop that ended without WM_DESTROY; after a normal close the browser's process id is
  // already taken and no process is ended twice.
  cleanupBrowser();
  return {};
}

void showFatalError(const std::string& title, const std::string& text) {
  const auto& loaded = user32();
  if (!loaded) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return;
  }
  loaded->MessageBoxW(nullptr, toWide(text).c_str(), toWide(title).c_str(), MB_OK | MB_ICONERROR);
}

Result<void> openExternalURL(const std::string& url) {
  auto pid = spawnProgram({"rundll32.exe", "url.dll,FileProtocolHandler", url}, false);
  if (!pid) return std::unexpected(pid.error());
  // The handler's own exit is not waited for, so a page it fails to open is not reported.
  reapInBackground(*pid);
  return {};
}

}  // namespace orv
