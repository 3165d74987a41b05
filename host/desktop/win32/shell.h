#pragma once
// What the window and the browser parts of the Windows shell share.
#include <windows.h>

#include <atomic>
#include <string>

#include "common/error.h"
#include "common/log.h"
#include "desktop/win32/user32.h"

namespace orv::win32 {

// Asks the main window to give the browser the keyboard focus.
inline constexpr UINT kFocusRequest = WM_APP + 2;
// Asks the main window to close: the page agreed.
inline constexpr UINT kCloseNow = WM_APP + 3;

struct ShellWindows {
  std::atomic<HWND> main = nullptr;
  std::atomic<HWND> browser = nullptr;  // once embedded
};
ShellWindows& shellWindows();

// Fits the browser window to the main window's client area.
void resizeBrowser(const User32& f);

// Finds the browser, starts it on the page and embeds its window; run on the launch thread. Once the
// shell is closing it starts nothing and ends quietly.
Result<void> launchAndEmbedBrowser(const User32& f, const std::string& pageURL, const std::string& sessionTitle, Logger& log);

// The browser's input surface, else its window; null before embedding.
HWND browserInputSurface(const User32& f);

// Gives the browser's input surface the keyboard focus.
void focusBrowserInputSurface(const User32& f);

// True once cleanupBrowser has run.
bool shellClosing();

// Ends the browser's process tree and forgets its window. Later calls find nothing to end, and no
// browser is started any more.
void cleanupBrowser();

}  // namespace orv::win32
