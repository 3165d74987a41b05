#pragma once
// The file dialogs shown by zenity, run as a separate program.
#include <string>
#include <vector>

#include "dialogs/dialogs.h"

namespace orv {

enum class DialogMode { open, save };

// The command line that shows the dialog, program name first.
std::vector<std::string> zenityFileSelection(const FileDialogRequest& request, DialogMode mode);

// The question asked before a chosen name that gained its extension replaces an existing file.
std::vector<std::string> zenityReplaceQuestion(const FileDialogRequest& request, const std::string& name);

// "*.xml;*.bin" as zenity's space-separated patterns. GTK matches letters exactly where the
// filters mean any case, so each letter becomes a class of both cases; "*.*" means every file.
std::string zenityPatterns(const std::string& pattern);

// The chosen path with ".<extension>" added when its file name has no extension.
std::string withDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace orv
