#pragma once
// Opening and saving the user's files through the native dialogs: "/api/open-file",
// "/api/save-file", and the save step that other services share.
#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"
#include "dialogs/dialogs.h"
#include "service.h"

namespace orv {

struct SavedFile {
  std::string path;
  std::string backupPath;  // empty when no backup was made
};

// Shows the save dialog proposing `name`, keeps a time-stamped copy of the file about to be
// replaced when `backup` is set, and replaces the chosen file atomically. nullopt when the user
// cancelled. Errors: "cannot save <name> safely: …" (with "backup copy failed: …" when the copy
// could not be made; nothing is replaced then) or the dialog's own error.
Result<std::optional<SavedFile>> nativeSaveFile(const FileDialogs& dialogs, std::string_view name, std::string_view data,
                                                bool backup);

// The dialog for a requested kind ("fav", "favorite", "favorites": the favourites list; anything
// else: a channel list). Initial folder and owner are left for the caller.
FileDialogRequest openDialogFor(std::string_view kind);

// The dialog for a proposed name: the name cleaned (last element, ".xml" added when its
// extension is not one of ours) and the kind by its extension.
FileDialogRequest saveDialogFor(std::string_view name);

// "POST /api/open-file" and "POST /api/save-file", showing these dialogs.
void registerFileRoutes(Service& service, const FileDialogs& dialogs);

}  // namespace orv
