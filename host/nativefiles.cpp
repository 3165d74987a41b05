/*
 * Serves the page's open and save requests through native dialogs. Each request is decoded, a
 * dialog description is built from its kind or proposed name, and the chosen path is then read or
 * written. Dialog results have three outcomes that must be tested in order: an error, no choice
 * because the user cancelled, and a path. The folder of a file that was opened or saved
 * successfully is remembered as the start of a later dialog. nativeSaveFile holds the whole save
 * step, so callers other than the route get the same backup and replacement order.
 */
#include "nativefiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <iterator>

#include "atomic_save.h"
#include "common/ascii_case.h"
#include "common/base64.h"
#include "file_requests.h"
#include "common/constants.h"
#include "common/files.h"
#include "common/json_reply.h"
#include "common/trim.h"
#include "remembered_folders.h"

namespace orv {

namespace {

// The last element of a name that may be written with either separator ("C:\x\my list.chl").
std::string lastElement(std::string_view name) {
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.remove_suffix(1);
  auto sep = name.find_last_of("/\\");
  return std::string(sep == std::string_view::npos ? name : name.substr(sep + 1));
}

// Runs from the last dot in lower case, so "List.XML" gives ".xml". A name without a dot gives an
// empty text, which matches no save kind.
std::string extensionOf(std::string_view name) {
  auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : lowered(name.substr(dot));
}

// Cancelling is a normal outcome: status 200 with ok false and its own flag, so the page can tell
// it from an error.
void replyCancelled(httplib::Response& res) { replyJson(res, 200, json{{"ok", false}, {"cancelled", true}}); }

}  // namespace

FileDialogRequest openDialogFor(std::string_view kind) {
  // Case and surrounding space are ignored, so " FAV " still asks for favorites.
  std::string k = lowered(trimSpace(kind));
  FileDialogRequest dialog;
  if (k == "fav" || k == "favorite" || k == "favorites") {
    dialog.title = "Open Velmora Favorites";
    dialog.filters = {{"Velmora Favorites XML (*.xml)", "*.xml"}, {"All supported XML files (*.xml)", "*.xml"}};
  } else {
    dialog.title = "Open Velmora Channel List";
    dialog.filters = {{"Supported channel lists (*.xml;*.bin;*.chl;*.nsvc)", "*.xml;*.bin;*.chl;*.nsvc"},
                      {"Velmora XML (*.xml)", "*.xml"},
                      {"CHL/BIN channel lists (*.bin;*.chl)", "*.bin;*.chl"},
                      {"NSVC SQLite channel lists (*.nsvc)", "*.nsvc"},
                      {"All files (*.*)", "*.*"}};
  }
  return dialog;
}

namespace {

// What the page saves, by extension: the dialog's title and its filter. A name with none of these
// extensions is saved as XML.
struct SaveKind {
  // Views of string literals, which last as long as the program.
  std::string_view extension, title, label, pattern;
};
// The first entry must stay XML, because saveDialogFor falls back to it by position. ".bin" and
// ".chl" have an entry each, though they share a filter, so that each keeps its own default
// extension.
constexpr SaveKind kSaveKinds[] = {
    {".xml", "Save Velmora XML", "Velmora XML files (*.xml)", "*.xml"},
    {".bin", "Save Velmora CHL/BIN Channel List", "CHL/BIN channel lists (*.bin;*.chl)", "*.bin;*.chl"},
    {".chl", "Save Velmora CHL/BIN Channel List", "CHL/BIN channel lists (*.bin;*.chl)", "*.bin;*.chl"},
    {".csv", "Save CSV File", "CSV files (*.csv)", "*.csv"},
    {".json", "Save JSON File", "JSON files (*.json)", "*.json"},
    {".nsvc", "Save NSVC Channel List", "NSVC SQLite channel lists (*.nsvc)", "*.nsvc"},
    {".zip", "Save Picon ZIP Archive", "ZIP archives (*.zip)", "*.zip"},
};

}  // namespace

FileDialogRequest saveDialogFor(std::string_view name) {
  // The name reaches the dialog as a program argument, which ends at a zero byte: the kind must
  // follow what the dialog will show.
  name = name.substr(0, name.find('\0'));
  // Trimming comes before the split, so space after a trailing separator does not hide that
  // separator. A name made only of separators ends up empty and gets the default name below.
  std::string proposed = lastElement(trimSpace(name));
  if (proposed.empty() || proposed == ".") proposed = "velmora_channel_list.xml";
  const std::string ext = extensionOf(proposed);
  const auto* kind = std::ranges::find(kSaveKinds, ext, &SaveKind::extension);
  // An unknown extension is kept as part of the name: "list.v2" becomes "list.v2.xml". A known one
  // keeps its spelling, so "list.CHL" is proposed unchanged although it is matched as ".chl".
  if (kind == std::end(kSaveKinds)) {
    kind = &kSaveKinds[0];
    proposed += kind->extension;
  }
  FileDialogRequest dialog;
  dialog.proposedName = proposed;
  // Without the dot: ".xml" becomes "xml".
  dialog.defaultExtension = std::string(kind->extension.substr(1));
  dialog.title = std::string(kind->title);
  dialog.filters = {{std::string(kind->label), std::string(kind->pattern)}, {"All files (*.*)", "*.*"}};
  return dialog;
}

Result<std::optional<SavedFile>> nativeSaveFile(const FileDialogs& dialogs, std::string_view name, std::string_view data,
                                                bool backup) {
  FileDialogRequest dialog = saveDialogFor(name);
  dialog.initialFolder = defaultSaveDirectory();
  dialog.owner = dialogs.owner();
  auto chosen = dialogs.save(dialog);
  // The outer level is a dialog failure; the inner one, tested next, is a cancelled dialog.
  if (!chosen) return std::unexpected(chosen.error());
  if (!*chosen) return std::nullopt;
  const std::string& path = **chosen;
  const std::string fileName = baseNameOf(path);
  // A path ending in a separator has an empty last element. This is settled before the backup and
  // the write touch the disk.
  if (fileName.empty() || fileName == "." || fileName == "..")
    return fail("cannot save to " + path + ": it names a folder; choose a file name");

  const std::string unsafe = "cannot save " + fileName + " safely";
  SavedFile saved{path, {}};
  if (backup) {
    // A replaced file without its asked-for copy would be lost for good.
    auto copy = writeBackupCopy(path, std::time(nullptr));
    if (!copy) return std::unexpected(wrapError(unsafe, wrapError("backup copy failed", copy.error())));
    saved.backupPath = std::move(*copy);
  }
  if (auto written = atomicSaveUserFile(path, data); !written) return std::unexpected(wrapError(unsafe, written.error()));
  // Reached only after the write succeeded, so a failed save does not change the remembered
  // folder.
  rememberSaveDirectory(path);
  return saved;
}

namespace {

void serveOpenFile(const FileDialogs& dialogs, const httplib::Request& req, httplib::Response& res) {
  auto request = decodeOpenFileRequest(req.body);
  if (!request) return replyError(res, request.error().status, request.error().message);

  FileDialogRequest dialog = openDialogFor(request->kind);
  dialog.initialFolder = defaultOpenDirectory();
  dialog.owner = dialogs.owner();
  auto chosen = dialogs.open(dialog);
  if (!chosen) return replyError(res, 400, chosen.error().message);
  if (!*chosen) return replyCancelled(res);
  const std::string& path = **chosen;

  auto opened = openForReading(path);
  if (!opened) return replyError(res, 400, "cannot access selected file: " + opened.error().message);
  // Type and size come from the status delivered with the opened file, and the reading goes
  // through its descriptor, so the path is not looked up again between check and read.
  const mode_t type = opened->status.st_mode & S_IFMT;
  if (type == S_IFDIR) return replyError(res, 400, "select a channel-list file, not a folder");
  if (type != S_IFREG) return replyError(res, 400, "select a channel-list file, not a device, pipe or socket");
  const std::string tooLarge = "the selected file is larger than 128 MB";
  // Refused before reading, so that an oversized file is not loaded into memory first.
  if (static_cast<std::uintmax_t>(opened->status.st_size) > kOpenFileLimit) return replyError(res, 400, tooLarge);
  auto bytes = readAtMost(opened->fd.get(), path, kOpenFileLimit);
  if (!bytes) return replyError(res, 400, "cannot read selected file: " + bytes.error().message);
  // The file may have grown since it was measured.
  if (bytes->size() > kOpenFileLimit) return replyError(res, 400, tooLarge);

  rememberOpenDirectory(path);
  // JSON strings hold Unicode text, so the raw bytes travel as base64. The size counts the raw
  // bytes, not the longer encoded text.
  replyJson(res, 200,
            json{{"ok", true},
                 {"name", baseNameOf(path)},
                 {"path", path},
                 {"size", bytes->size()},
                 {"content_base64", base64Encode(*bytes)}});
}

void serveSaveFile(const FileDialogs& dialogs, httplib::Request& req, httplib::Response& res) {
  // The body is moved out to save memory, so req.body must not be used after this line.
  auto request = decodeSaveFileRequest(std::move(req.body));
  if (!request) return replyError(res, request.error().status, request.error().message);

  auto saved = nativeSaveFile(dialogs, request->name, request->data, request->backup);
  // A request that cannot be decoded answers with its refusal's own status; a failure of the
  // dialog, backup or write answers 500.
  if (!saved) return replyError(res, 500, saved.error().message);
  if (!*saved) return replyCancelled(res);
  replyJson(res, 200,
            json{{"ok", true},
                 {"path", (*saved)->path},
                 {"name", baseNameOf((*saved)->path)},
                 {"backup_path", (*saved)->backupPath}});
}

}  // namespace

void registerFileRoutes(Service& service, const FileDialogs& dialogs) {
  // The handlers copy dialogs, because they run long after the caller's object may be gone.
  service.route("POST /api/open-file", {.noStore = true, .bodyLimit = kOpenRequestLimit, .refusal = "invalid open request"},
                [dialogs](auto& req, auto& res) { serveOpenFile(dialogs, req, res); });
  service.route("POST /api/save-file",
                {.bodyLimit = kSaveRequestLimit, .refusal = "invalid save request", .tooLarge = kSaveTooLarge},
                [dialogs](auto& req, auto& res) { serveSaveFile(dialogs, req, res); });
}

}  // namespace orv
