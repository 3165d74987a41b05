/*
 * Shows the file dialogs by running zenity as a child program. A request is turned into a command
 * line, runDialog runs it and maps exit status and output to a path, a cancel or an error, and
 * showDialog adds what a save needs: the default extension, and a second question when the
 * extended name already exists. The functions that build command lines, patterns and names only
 * assemble strings, so they work without a display.
 */
#include "dialogs/zenity.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "common/log.h"
#include "common/process.h"
#include "common/trim.h"

namespace orv {

namespace {

// "*.xml" becomes "*.[xX][mM][lL]"; digits, dots and wildcards pass unchanged. "*.*" is special
// because GTK would demand a real dot and hide names without one.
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

constexpr std::string_view kDialogError = "file dialog error";

// This sees only that a variable is set and not empty. A display that is named but cannot be
// opened shows up later, in zenity's error output.
bool displayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// GTK writes harmless warnings too; only this one means that no dialog was shown.
bool reportsNoDisplay(std::string_view errors) { return errors.find("cannot open display") != std::string_view::npos; }

// Runs one zenity dialog: its first output line, nullopt for a cancel, or the dialog error.
Result<std::optional<std::string>> runDialog(const std::vector<std::string>& argv) {
  if (!displayAvailable()) return fail(std::string(kDialogError) + ": no display to show the dialog on");
  auto ran = runProgram(argv);
  if (!ran) return std::unexpected(wrapError(std::string(kDialogError) + ": cannot run the file dialog", ran.error()));
  bool noDisplay = reportsNoDisplay(ran->errors);
  // A plain cancel has status 1, so GTK warnings printed along with it stay out of the log.
  if ((noDisplay || (ran->exitStatus != 0 && ran->exitStatus != 1)) && !ran->errors.empty())
    logMessage("file dialog: zenity: " + std::string(trimSpace(ran->errors)));
  // The exit status stands where the dialog library's extended error code would be.
  char code[16];
  std::snprintf(code, sizeof code, "0x%X", static_cast<unsigned>(ran->exitStatus));
  // This must come before the test for status 1, or a display that could not be opened would pass
  // for a cancel.
  if (noDisplay) return fail(std::string(kDialogError) + ": the dialog could not open the display (" + code + ")");
  if (ran->exitStatus == 1) return std::nullopt;  // cancelled or closed
  if (ran->exitStatus != 0) return fail(std::string(kDialogError) + ": " + code);
  std::string line = ran->output;
  // Only the newline that ends the output goes; spaces that belong to the file name stay.
  if (line.ends_with('\n')) line.pop_back();
  return line;
}

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

Result<std::optional<std::string>> showDialog(const FileDialogRequest& request, DialogMode mode) {
  auto chosen = runDialog(zenityFileSelection(request, mode));
  if (!chosen || !*chosen) return chosen;
  std::string path = **chosen;
  if (path.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return std::nullopt;
  if (mode != DialogMode::save) return path;
  std::string completed = withDefaultExtension(path, request.defaultExtension);
  // The dialog asked about the name as typed; the name with its extension is asked about here.
  struct stat st{};
  // An unchanged path was already covered by --confirm-overwrite in the first dialog.
  if (completed == path || ::stat(completed.c_str(), &st) != 0) return completed;
  auto replace = runDialog(zenityReplaceQuestion(request, baseName(completed)));
  if (!replace) return std::unexpected(replace.error());
  // "Replace" ends with status 0 and no output, which arrives as an empty string and not as
  // nullopt. Refusing gives up the whole save; the file dialog is not shown again.
  if (!*replace) return std::nullopt;
  return completed;
}

}  // namespace

std::string zenityPatterns(const std::string& pattern) {
  std::string out;
  std::size_t start = 0;
  // After the last piece start is size + 1, which ends the loop. Empty pieces are skipped, so
  // "*.a;;*.b" gives two patterns.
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
  // Without the final slash, "/home/u" would be taken as the entry "u" inside "/home".
  if (!start.empty() && !start.ends_with('/')) start += '/';
  start += request.proposedName;
  if (!start.empty()) argv.push_back("--filename=" + start);
  for (const auto& filter : request.filters) argv.push_back("--file-filter=" + filter.label + " | " + zenityPatterns(filter.pattern));
  if (request.owner != 0) argv.push_back("--attach=" + std::to_string(request.owner));
  return argv;
}

std::vector<std::string> zenityReplaceQuestion(const FileDialogRequest& request, const std::string& name) {
  // With --no-markup a "&" or "<" in the file name is shown as typed.
  std::vector<std::string> argv = {"zenity", "--question", "--no-markup", "--title=" + request.title,
                                   "--text=A file named \"" + name + "\" already exists. Do you want to replace it?",
                                   "--ok-label=Replace", "--cancel-label=Cancel"};
  if (request.owner != 0) argv.push_back("--attach=" + std::to_string(request.owner));
  return argv;
}

std::string withDefaultExtension(const std::string& path, const std::string& extension) {
  if (extension.empty()) return path;
  auto slash = path.rfind('/');
  // Only the last path element is searched for a dot: "/a.b/list" with "xml" becomes
  // "/a.b/list.xml", while "list.txt" and ".list" stay as they are.
  std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.empty() || name.find('.') != std::string_view::npos) return path;
  return path + "." + extension;
}

const char* const kDialogSystem = "linux";

Result<std::optional<std::string>> showOpenDialog(const FileDialogRequest& request) {
  return showDialog(request, DialogMode::open);
}

Result<std::optional<std::string>> showSaveDialog(const FileDialogRequest& request) {
  return showDialog(request, DialogMode::save);
}

}  // namespace orv
