/*
 * Resolves each function by name with GetProcAddress into one User32 table. The first call of
 * user32() runs load(), which stops at the first missing library or required function and returns
 * the reason. That outcome, table or error, is kept for the rest of the run, so a failure is not
 * retried.
 */
#include "desktop/win32/user32.h"

#include "common/win32/wide_text.h"

namespace orv::win32 {

namespace {

template <typename Function>
bool find(HMODULE module, const char* name, Function& slot) {
  slot = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
  return slot != nullptr;
}

Result<User32> load() {
  // The flag confines the search to the system folder, so a same-named file beside the program is
  // not loaded. The library is never freed, because the table's pointers lead into it.
  HMODULE user = ::LoadLibraryExW(L"user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!user) return fail("user32.dll: " + windowsReason(::GetLastError()));
  HMODULE gdi = ::LoadLibraryExW(L"gdi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!gdi) return fail("gdi32.dll: " + windowsReason(::GetLastError()));
  User32 f{};
  // The result is ignored because this function may be absent: its slot is then null, and callers
  // must test it first.
  find(user, "SetProcessDpiAwarenessContext", f.SetProcessDpiAwarenessContext);
#define ORV_FIND(module, name) \
  if (!find(module, #name, f.name)) return fail(#name ": " + windowsReason(::GetLastError()));
  ORV_FIND(user, LoadCursorW)
  ORV_FIND(user, RegisterClassExW)
  ORV_FIND(user, GetSystemMetrics)
  ORV_FIND(user, CreateWindowExW)
  ORV_FIND(user, ShowWindow)
  ORV_FIND(user, UpdateWindow)
  ORV_FIND(user, GetMessageW)
  ORV_FIND(user, TranslateMessage)
  ORV_FIND(user, DispatchMessageW)
  ORV_FIND(user, PostMessageW)
  ORV_FIND(user, PostQuitMessage)
  ORV_FIND(user, DestroyWindow)
  ORV_FIND(user, DefWindowProcW)
  ORV_FIND(user, GetClientRect)
  ORV_FIND(user, MoveWindow)
  ORV_FIND(user, EnumWindows)
  ORV_FIND(user, EnumChildWindows)
  ORV_FIND(user, IsWindowVisible)
  ORV_FIND(user, GetWindowTextLengthW)
  ORV_FIND(user, GetWindowTextW)
  ORV_FIND(user, GetClassNameW)
  ORV_FIND(user, GetWindowLongPtrW)
  ORV_FIND(user, SetWindowLongPtrW)
  ORV_FIND(user, SetParent)
  ORV_FIND(user, GetParent)
  ORV_FIND(user, SetWindowPos)
  ORV_FIND(user, GetWindowThreadProcessId)
  ORV_FIND(user, AttachThreadInput)
  ORV_FIND(user, SetForegroundWindow)
  ORV_FIND(user, SetFocus)
  ORV_FIND(user, LoadImageW)
  ORV_FIND(user, SendMessageW)
  ORV_FIND(user, MessageBoxW)
  ORV_FIND(gdi, GetStockObject)
#undef ORV_FIND
  return f;
}

}  // namespace

const Result<User32>& user32() {
  // Initialisation of a local static is thread-safe, so concurrent first callers share one load.
  static const Result<User32> loaded = load();
  return loaded;
}

}  // namespace orv::win32
