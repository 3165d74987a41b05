// The open and save dialogs on Windows: the classic common dialogs of comdlg32, loaded the first
// time a dialog is shown.
#include <windows.h>
#include <commdlg.h>

#include <cstdio>

#include "common/trim.h"
#include "common/win32/wide_text.h"
#include "dialogs/dialogs.h"

namespace orv {

namespace {

constexpr DWORD kBufferUnits = 32768;
constexpr DWORD kOpenFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
// The overwrite prompt is how a save keeps the rule that an existing file is returned only after
// the user was asked.
constexpr DWORD kSaveFlags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;

using ShowDialog = BOOL(WINAPI*)(OPENFILENAMEW*);
using ExtendedError = DWORD(WINAPI*)();

struct Library {
  ShowDialog open = nullptr;
  ShowDialog save = nullptr;
  ExtendedError error = nullptr;
};

// The static is filled once, by the first call, even when threads race for it. A failure is kept
// as well, so later dialogs report it again without another load. The module stays loaded, which
// keeps the function pointers valid.
Result<Library> library() {
  static const Result<Library> loaded = []() -> Result<Library> {
    // Only the system folder is searched, so a file of the same name beside the program is not
    // picked up.
    HMODULE module = ::LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module) return fail("comdlg32.dll: " + windowsReason(::GetLastError()));
    Library lib{reinterpret_cast<ShowDialog>(reinterpret_cast<void*>(::GetProcAddress(module, "GetOpenFileNameW"))),
                reinterpret_cast<ShowDialog>(reinterpret_cast<void*>(::GetProcAddress(module, "GetSaveFileNameW"))),
                reinterpret_cast<ExtendedError>(reinterpret_cast<void*>(::GetProcAddress(module, "CommDlgExtendedError")))};
    if (!lib.open || !lib.save || !lib.error) return fail("comdlg32.dll lacks the common dialogs");
    return lib;
  }();
  return loaded;
}

// Each label and each pattern followed by a 0 unit, and one more 0 unit at the end.
std::wstring filterList(const std::vector<FileFilter>& filters) {
  std::wstring list;
  for (const auto& filter : filters) {
    list += toWide(filter.label) + L'\0';
    list += toWide(filter.pattern) + L'\0';
  }
  // A filter "XML" with "*.xml" gives XML 0 *.xml 0 0, and the dialog stops at the empty string.
  return list + L'\0';
}

Result<std::optional<std::string>> show(const FileDialogRequest& request, bool saving) {
  const std::string kind = saving ? "save" : "open";
  auto lib = library();
  if (!lib) return fail("Windows " + kind + " dialog error: " + lib.error().message);
  // The dialog structure holds bare pointers into these strings and the buffer, so they must live
  // until the call returns.
  std::wstring filters = filterList(request.filters);
  std::wstring title = toWide(request.title);
  std::wstring folder = toWide(request.initialFolder);
  std::wstring extension = toWide(request.defaultExtension);
  std::wstring buffer(kBufferUnits, L'\0');
  if (saving) {
    // At most 32767 units are copied, which leaves a 0 unit at the end of the buffer.
    std::wstring proposed = toWide(request.proposedName).substr(0, kBufferUnits - 1);
    std::copy(proposed.begin(), proposed.end(), buffer.begin());
  }
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(request.owner));
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = kBufferUnits;
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = saving && !extension.empty() ? extension.c_str() : nullptr;
  dialog.Flags = saving ? kSaveFlags : kOpenFlags;
  // FALSE means either a cancel or a failure. The extended error tells them apart: 0 is a cancel,
  // anything else is reported in hex.
  if (!(saving ? lib->save : lib->open)(&dialog)) {
    DWORD code = lib->error();
    if (code == 0) return std::nullopt;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%lX", static_cast<unsigned long>(code));
    return fail("Windows " + kind + " dialog error: " + hex);
  }
  std::string chosen = fromWide(buffer.c_str());
  // A blank result counts as a cancel; any other path is returned untrimmed.
  if (trimSpace(chosen).empty()) return std::nullopt;
  return chosen;
}

}  // namespace

const char* const kDialogSystem = "windows";

Result<std::optional<std::string>> showOpenDialog(const FileDialogRequest& request) { return show(request, false); }

Result<std::optional<std::string>> showSaveDialog(const FileDialogRequest& request) { return show(request, true); }

}  // namespace orv
