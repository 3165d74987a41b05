/*
 * Serves the two steps of editing an NSVC list. An open decodes the uploaded file, keeps it as a
 * private copy in a folder named by a fresh token, reads it into a snapshot and answers with that
 * snapshot as JSON. A save finds the session by its token, builds a new database beside the kept
 * copy, reads it back into memory and hands the bytes to the save dialog. A save changes neither
 * the kept copy nor the session, so one open can serve several saves until cleanup drops it.
 */
#include "nsvc/handlers.h"

#include <strings.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "common/base64.h"
#include "common/files.h"
#include "common/json_reply.h"
#include "common/request_fields.h"
#include "common/paths.h"
#include "common/trim.h"
#include "nsvc/json_text.h"
#include "nsvc/nsvc_file.h"
#include "nsvc/private_file.h"
#include "nsvc/save_request.h"

namespace orv {

namespace {

// The length is given because the header ends in a zero byte that belongs to it; a view made from
// the literal alone would stop after 15 characters.
constexpr std::string_view kSQLiteHeader{"SQLite format 3\0", 16};

// The last element of a path in either separator style.
std::string_view lastElement(std::string_view path) {
  // Both separators count on every platform, so "C:\lists\a.nsvc" gives "a.nsvc". A path that ends
  // in a separator gives an empty view, which the callers test for.
  auto sep = path.find_last_of("/\\");
  return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

std::string cleanOpenName(std::string_view name) {
  std::string_view last = lastElement(trimSpace(name));
  if (last.empty() || last == ".") return "channel_list.nsvc";
  return std::string(last);
}

// The size test comes first because it keeps the start of the compared tail inside the name. Case
// does not matter: "HOME.NSVC" passes.
bool endsWithNSVC(std::string_view name) {
  constexpr std::string_view ext = ".nsvc";
  return name.size() >= ext.size() && strncasecmp(name.data() + name.size() - ext.size(), ext.data(), ext.size()) == 0;
}

// The requested name when it is an NSVC name, else the opened file's name with "_V7.nsvc".
std::string suggestedSaveName(std::string_view requested, std::string_view sessionName) {
  std::string_view last = lastElement(trimSpace(requested));
  // Any other name falls through to the session's: "list.nsvc" gives "list_V7.nsvc". A name
  // without a dot is kept whole, because rfind then returns npos and substr takes everything.
  if (!last.empty() && endsWithNSVC(last)) return std::string(last);
  // The session's name is a single path element already.
  return std::string(sessionName.substr(0, sessionName.rfind('.'))) + "_V7.nsvc";
}

// The written database and whatever SQLite kept beside it.
void removeWorkingFiles(const std::filesystem::path& database) {
  // With an error code passed in, a removal that fails does not throw, so the caller still sends
  // the answer it has prepared.
  std::error_code ignored;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"})
    std::filesystem::remove(database.string() + suffix, ignored);
}

struct OpenRequest {
  std::string name;
  std::string contentBase64;
};

// Takes the body over from the request so that its memory can be released halfway through.
Decoded<OpenRequest> decodeOpenRequest(std::string&& body) {
  const Refusal invalid{400, "invalid NSVC open request"};
  if (body.size() > kNSVCOpenBodyLimit) return std::unexpected(invalid);
  auto fields = RequestFields::parse(body);
  // Swapping with a temporary gives the buffer back, which clear() need not do. Otherwise the
  // encoded upload would stay in memory beside the parsed fields.
  std::string().swap(body);
  if (!fields) return std::unexpected(invalid);
  auto name = fields->text("name");
  auto content = fields->takeText("content_base64");
  if (!name || !content) return std::unexpected(invalid);
  // The outer results were tested above; here an empty inner optional becomes an empty text. A
  // missing name then gets the default of cleanOpenName, and missing content is refused by the
  // caller's checks.
  return OpenRequest{name->value_or(""), std::move(*content).value_or("")};
}

// Written as text: a snapshot of a large list is too big to build as JSON values first.
std::string openAnswer(const NSVCSession& session) {
  const auto& snap = session.snapshot;
  // Commas and braces are part of the literals, so a member added here has to bring its own comma.
  std::string out = "{\"counts\":{\"favorites\":";
  appendJsonInteger(out, static_cast<std::int64_t>(snap.favorites.size()));
  out += ",\"satellites\":";
  appendJsonInteger(out, static_cast<std::int64_t>(snap.satellites.size()));
  out += ",\"services\":";
  appendJsonInteger(out, static_cast<std::int64_t>(snap.services.size()));
  out += ",\"transponders\":";
  appendJsonInteger(out, static_cast<std::int64_t>(snap.transponders.size()));
  out += "},\"name\":";
  appendJsonString(out, session.fileName);
  out += ",\"ok\":true,\"snapshot\":";
  appendNSVCSnapshotJson(out, snap);
  out += ",\"token\":";
  appendJsonString(out, session.token);
  out += "}\n";
  return out;
}

}  // namespace

void writeNSVCError(httplib::Response& res, int status, std::string_view message) {
  replyError(res, status, message);
}

// Whatever can be refused from the bytes alone is refused before a token or folder exists. Expired
// sessions are cleared first, so even a refused open clears them.
void handleNSVCOpen(NSVCSessionStore& store, httplib::Request& req, httplib::Response& res) {
  store.cleanup();

  auto request = decodeOpenRequest(std::move(req.body));
  if (!request) return writeNSVCError(res, request.error().status, request.error().message);
  std::string name = cleanOpenName(request->name);
  // Decoding in place reuses the buffer of the base64 text. The optional lets one test cover both
  // a failed decode and a wrong size, and lets the buffer be dropped early.
  std::optional<std::string> bytes = std::move(request->contentBase64);
  if (!base64DecodeInPlace(*bytes)) bytes.reset();
  if (!bytes || bytes->size() < kNSVCFileMinimum || bytes->size() > kNSVCFileLimit)
    return writeNSVCError(res, 400, "the NSVC file is invalid or too large");
  if (!bytes->starts_with(kSQLiteHeader)) return writeNSVCError(res, 400, "this .nsvc file is not a SQLite channel list");

  auto token = newNSVCToken();
  if (!token) return writeNSVCError(res, 500, "could not create an NSVC editing session");
  auto folder = store.cacheDirectory(*token);
  if (!makeFolders(folder, 0700)) return writeNSVCError(res, 500, "could not prepare the NSVC workspace");
  std::string path = (folder / "original.nsvc").string();
  if (!writePrivateFile(path, *bytes)) return writeNSVCError(res, 500, "could not prepare the NSVC file");
  // The file is on disk now, so its memory is released before the snapshot takes up memory for the
  // same texts.
  bytes.reset();

  auto snapshot = readNSVCSnapshot(path);
  // No session names this folder yet and cleanup only walks sessions, so the folder has to be
  // removed here.
  if (!snapshot) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return writeNSVCError(res, 400, snapshot.error().message);
  }
  // The creation time comes from the store's clock, the one cleanup compares it with.
  auto session = std::make_shared<NSVCSession>(
      NSVCSession{*token, path, std::move(name), store.now(), std::move(*snapshot)});
  // The store gets a copy of the pointer. The local one keeps the session alive for the answer
  // even if another request's cleanup drops the entry meanwhile.
  store.insert(session);
  res.status = 200;
  res.set_header("Content-Type", "application/json");
  res.body = openAnswer(*session);
}

void handleNSVCSave(NSVCSessionStore& store, const NSVCSaveDialog& saveDialog, httplib::Request& req,
                    httplib::Response& res) {
  if (req.body.size() > kNSVCSaveBodyLimit) return writeNSVCError(res, 400, "invalid NSVC save request");
  auto request = decodeNSVCSaveRequest(req.body);
  if (!request) return writeNSVCError(res, request.error().status, request.error().message);

  // The shared pointer keeps the snapshot valid for the whole save, after the store's lock is
  // released.
  auto session = store.find(std::string(trimSpace(request->token)));
  if (!session) return writeNSVCError(res, 400, "the NSVC editing session expired; reopen the original file");
  std::string suggested = suggestedSaveName(request->name, session->fileName);

  // The time in the name tells the exports of one session apart. Should a name be taken already,
  // writePrivateFile fails instead of overwriting it.
  auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch()).count();
  auto output = std::filesystem::path(session->path).parent_path() / ("export-" + std::to_string(nanos) + ".nsvc");
  if (auto built = buildNSVCFile(session.get(), output.string(), *request); !built) {
    removeWorkingFiles(output);
    return writeNSVCError(res, 400, built.error().message);
  }
  // The written file holds at most the original and the rows of the request.
  auto bytes = readWholeFile(output.string(), kNSVCFileLimit + kNSVCSaveBodyLimit);
  // Removed before the read is tested and before the dialog opens, so neither a failed read nor a
  // dialog left waiting keeps the export on disk.
  removeWorkingFiles(output);
  if (!bytes) return writeNSVCError(res, 500, "could not read the generated NSVC file");

  auto saved = saveDialog(suggested, *bytes);
  if (!saved) return writeNSVCError(res, 500, saved.error().message);
  // Cancelling is an answer and not an error, hence status 200 with "ok" false. The first star
  // opens the Result, the second the optional.
  if (!*saved) return replyJson(res, 200, json{{"ok", false}, {"cancelled", true}});
  const SavedFile& file = **saved;
  replyJson(res, 200,
            json{{"ok", true},
                 {"path", file.path},
                 {"name", std::filesystem::path(file.path).filename().string()},
                 {"backup_path", file.backupPath}});
}

// The handlers capture the store's shared pointer by value, so it lives as long as the routes.
// They also test the body limits themselves and so keep them when called directly.
void registerNSVCRoutes(Service& service, std::shared_ptr<NSVCSessionStore> store, NSVCSaveDialog saveDialog) {
  service.route("POST /api/nsvc/open",
                {.noStore = true, .bodyLimit = kNSVCOpenBodyLimit, .refusal = "invalid NSVC open request"},
                [store](auto& req, auto& res) { handleNSVCOpen(*store, req, res); });
  service.route("POST /api/nsvc/save",
                {.noStore = true, .bodyLimit = kNSVCSaveBodyLimit, .refusal = "invalid NSVC save request"},
                [store, saveDialog](auto& req, auto& res) { handleNSVCSave(*store, saveDialog, req, res); });
}

}  // namespace orv
