#include "dialogs/zenity.h"

#include <cctype>
#include <cstdio>

#include "common/process.h"

namespace orv {

namespace {

std::string caseFreePattern(const std::string& pattern) {
  if (pattern == "*.*") return "*";
  std::string out;
  for (char c : pattern) {
    auto u = static_cast<unsigned char>(c);
    if (std::isalpha(u)) {
      out += '[';
      out += static_cast<char>(std::tolower(u));
      out += static_cast<char>(std::toupper(u));
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

std::string dialogErrorPrefix(DialogMode mode) {
  return mode == DialogMode::open ? "Windows open dialog error" : "Windows save dialog error";
}

Result<std::optional<std::string>> showDialog(const FileDialogRequest& request, DialogMode mode) {
  auto ran = runProgram(zenityFileSelection(request, mode));
  if (!ran) return std::unexpected(wrapError(dialogErrorPrefix(mode) + ": cannot run the file dialog", ran.error()));
  if (ran->exitStatus == 1) return std::nullopt;  // cancelled or closed
  if (ran->exitStatus != 0) {
    // The exit status stands where the dialog library's extended error code would be.
    char code[16];
    std::snprintf(code, sizeof code, "0x%X", static_cast<unsigned>(ran->exitStatus));
    return fail(dialogErrorPrefix(mode) + ": " + code);
  }
  std::string path = ran->output;
  if (path.ends_with('\n')) path.pop_back();
  if (path.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return std::nullopt;
  if (mode == DialogMode::save) path = withDefaultExtension(path, request.defaultExtension);
  return path;
}

}  // namespace

std::string zenityPatterns(const std::string& pattern) {
  std::string out;
  std::size_t start = 0;
  while (start <= pattern.size()) {
    std::size_t end = pattern.find(';', start);
    if (end == std::string::npos) end = pattern.size();
    if (end > start) {
      if (!out.empty()) out += ' ';
      out += caseFreePattern(pattern.substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

std::vector<std::string> zenityFileSelection(const FileDialogRequest& request, DialogMode mode) {
  std::vector<std::string> argv = {"zenity", "--file-selection", "--title=" + request.title};
  if (mode == DialogMode::save) {
    argv.push_back("--save");
    argv.push_back("--confirm-overwrite");
  }
  // A folder ending in "/" opens that folder; a name after it is proposed.
  std::string start = request.initialFolder;
  if (!start.empty() && !start.ends_with('/')) start += '/';
  start += request.proposedName;
  if (!start.empty()) argv.push_back("--filename=" + start);
  for (const auto& filter : request.filters) argv.push_back("--file-filter=" + filter.label + " | " + zenityPatterns(filter.pattern));
  if (request.owner != 0) argv.push_back("--attach=" + std::to_string(request.owner));
  return argv;
}

std::string withDefaultExtension(const std::string& path, const std::string& extension) {
  if (extension.empty()) return path;
  auto slash = path.rfind('/');
  std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.empty() || name.find('.') != std::string_view::npos) return path;
  return path + "." + extension;
}

Result<std::optional<std::string>> showOpenDialog(const FileDialogRequest& request) {
  return showDialog(request, DialogMode::open);
}

Result<std::optional<std::string>> showSaveDialog(const FileDialogRequest& request) {
  return showDialog(request, DialogMode::save);
}

}  // namespace orv
