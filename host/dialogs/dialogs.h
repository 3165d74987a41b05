#pragma once
// The native open and save dialogs, as the file services see them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"

namespace orv {

struct FileFilter {
  std::string label;    // "Velmora XML (*.xml)"
  std::string pattern;  // "*.xml;*.bin": patterns separated by ";"
};

struct FileDialogRequest {
  std::string title;
  std::vector<FileFilter> filters;  // the first one is selected
  std::string initialFolder;        // empty: the dialog's own choice
  std::string proposedName;         // save only
  std::string defaultExtension;     // save only, without the dot: added to a chosen name without one
  unsigned long owner = 0;          // the window the dialog belongs to; 0 for none
};

// The system whose dialogs these are, "windows" or "linux": the page names them after it.
extern const char* const kDialogSystem;

// The chosen path, or nullopt when the user cancelled. A dialog that could not be shown or
// failed gives "file dialog error: …". A save never returns an existing file the user was not
// asked about.
Result<std::optional<std::string>> showOpenDialog(const FileDialogRequest& request);
Result<std::optional<std::string>> showSaveDialog(const FileDialogRequest& request);

// The dialogs the file services show and the window that owns them: the program passes its own
// window, tests their own dialogs.
struct FileDialogs {
  using Show = std::function<Result<std::optional<std::string>>(const FileDialogRequest&)>;
  Show open = showOpenDialog;
  Show save = showSaveDialog;
  std::function<unsigned long()> owner = [] { return 0ul; };
};

}  // namespace orv
