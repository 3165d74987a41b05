// A stand-in for the browser, for the desktop shell's test under Wine: put where the shell looks for
// the browser, it opens the window the browser would open on the page (of the browser's window class,
// titled with the page's session value, an input surface inside) and reports what happens to it, one
// line an event with tab-separated fields, to the file that ORVANTA_STANDIN_REPORT names:
//   started <its own path>          then   arg <argument>   for each argument
//   helper <process id>             a process it started, as the browser starts helpers for its pages
//   window <role> <parent's title, empty for none> <style in hex> <client width> <client height>
//   focus <role>
//   key <character>                 typed into the input surface
// A window's role is "page", "surface" (inside the page) or "other": the page of another session
// (another Orvanta's), which the shell must leave alone. It runs until it is ended, as the shell must
// end it.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr wchar_t kWindowClass[] = L"Chrome_WidgetWin_1";
constexpr wchar_t kSurfaceClass[] = L"Chrome_RenderWidgetHostHWND";
constexpr wchar_t kOtherSession[] = L"ORV-DESKTOP-1-1";

std::FILE* report = nullptr;
std::map<HWND, std::wstring> lastPlacement;

std::string utf8(const std::wstring& text) {
  int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

void write(const std::wstring& line) {
  if (!report) return;
  std::fputs((utf8(line) + "\n").c_str(), report);
  std::fflush(report);
}

std::wstring titleOf(HWND window) {
  wchar_t title[256] = L"";
  ::GetWindowTextW(window, title, 256);
  return title;
}

const wchar_t* roleOf(HWND window) {
  wchar_t name[64] = L"";
  ::GetClassNameW(window, name, 64);
  if (!lstrcmpW(name, kSurfaceClass)) return L"surface";
  return titleOf(window) == kOtherSession ? L"other" : L"page";
}

// Written when what it shows differs from the window's last line.
void reportPlacement(HWND window) {
  HWND parent = ::GetAncestor(window, GA_PARENT);
  RECT client{};
  ::GetClientRect(window, &client);
  wchar_t style[16];
  wsprintfW(style, L"%08lx", static_cast<unsigned long>(::GetWindowLongPtrW(window, GWL_STYLE)));
  std::wstring line = std::wstring(L"window\t") + roleOf(window) + L"\t" +
                      (parent && parent != ::GetDesktopWindow() ? titleOf(parent) : L"") + L"\t" + style + L"\t" +
                      std::to_wstring(client.right) + L"\t" + std::to_wstring(client.bottom);
  if (lastPlacement[window] == line) return;
  lastPlacement[window] = line;
  write(line);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WINDOWPOSCHANGED:
    case WM_STYLECHANGED:
      reportPlacement(window);
      break;
    case WM_SIZE:
      if (HWND surface = ::FindWindowExW(window, nullptr, kSurfaceClass, nullptr))
        ::MoveWindow(surface, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      break;
    case WM_SETFOCUS:
      write(std::wstring(L"focus\t") + roleOf(window));
      break;
    case WM_CHAR:
      write(L"key\t" + std::wstring(1, static_cast<wchar_t>(wParam)));
      return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// The value of a switch given as --name=value, or empty.
std::wstring switchValue(int argc, wchar_t** argv, const std::wstring& name) {
  for (int i = 1; i < argc; ++i) {
    std::wstring arg = argv[i];
    if (arg.starts_with(name + L"=")) return arg.substr(name.size() + 1);
  }
  return L"";
}

// Started with --type, as the browser starts its helpers, it only waits to be ended with the browser.
// Its command line keeps the page's address, so that the test finds it by the session value.
void startHelper(const wchar_t* self, const std::wstring& url) {
  std::wstring line = L"\"" + std::wstring(self) + L"\" --type=renderer --app=" + url;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return;
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);
  write(L"helper\t" + std::to_wstring(info.dwProcessId));
}

// The page titles itself with the address's desktop_session value.
std::wstring sessionTitle(const std::wstring& url) {
  auto at = url.find(L"desktop_session=");
  if (at == std::wstring::npos) return L"";
  at += 16;
  return url.substr(at, url.find(L'&', at) - at);
}

// "x,y" as the browser's --window-position and --window-size give them.
POINT pairOf(const std::wstring& text, POINT otherwise) {
  int x = 0, y = 0;
  return swscanf(text.c_str(), L"%d,%d", &x, &y) == 2 ? POINT{x, y} : otherwise;
}

void openWindow(const std::wstring& title, POINT at, POINT size) {
  HWND window = ::CreateWindowExW(0, kWindowClass, title.c_str(), WS_OVERLAPPEDWINDOW, at.x, at.y, size.x, size.y,
                                  nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  RECT client{};
  ::GetClientRect(window, &client);
  ::CreateWindowExW(0, kSurfaceClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, client.right, client.bottom, window, nullptr,
                    ::GetModuleHandleW(nullptr), nullptr);
  ::ShowWindow(window, SW_SHOWNORMAL);
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!switchValue(argc, argv, L"--type").empty()) ::Sleep(INFINITE);
  wchar_t reportPath[MAX_PATH];
  if (::GetEnvironmentVariableW(L"ORVANTA_STANDIN_REPORT", reportPath, MAX_PATH)) report = _wfopen(reportPath, L"ab");
  wchar_t self[MAX_PATH];
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  write(std::wstring(L"started\t") + self);
  for (int i = 1; i < argc; ++i) write(std::wstring(L"arg\t") + argv[i]);
  std::wstring url = switchValue(argc, argv, L"--app");
  startHelper(self, url);

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kWindowClass;
  ::RegisterClassExW(&windowClass);
  windowClass.lpszClassName = kSurfaceClass;
  ::RegisterClassExW(&windowClass);

  POINT at = pairOf(switchValue(argc, argv, L"--window-position"), POINT{CW_USEDEFAULT, CW_USEDEFAULT});
  POINT size = pairOf(switchValue(argc, argv, L"--window-size"), POINT{800, 600});
  openWindow(sessionTitle(url), at, size);
  // Opened last, it comes first among the top-level windows the shell looks through.
  openWindow(kOtherSession, at, size);

  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
