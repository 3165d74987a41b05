/*
 * Answers the page's requests from files embedded in the program, with a health report and one
 * file from disk beside them. A request for the front end is looked up in the tree and ends as a
 * redirect, a file, or the index page in place of an unknown name. The content type comes from the
 * requested name first, then from the path of the file served, and last from its bytes.
 * Registration binds the port, the tree and the startup path into the handlers, so they share no
 * changing state.
 */
#include "delivery.h"

#include <fstream>
#include <map>
#include <sstream>

#include "common/base64.h"
#include "common/constants.h"
#include "common/files.h"
#include "common/json_reply.h"
#include "dialogs/dialogs.h"
#include "folders.h"

namespace orv {

namespace {

const std::map<std::string, std::string, std::less<>>& systemMimeTypes() {
  // Built once, on the first call, so later edits of the system's file are not seen while the
  // program runs. A file that cannot be opened leaves the table empty.
  static const auto table = [] {
    std::map<std::string, std::string, std::less<>> types;
    std::ifstream in("/etc/mime.types");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      std::string type, ext;
      // A line "text/html html htm" adds ".html" and ".htm"; a type without extensions adds
      // nothing. For a repeated extension emplace keeps the first type.
      words >> type;
      while (words >> ext) types.emplace("." + ext, type);
    }
    return types;
  }();
  return table;
}

std::string_view extensionOf(std::string_view name) {
  auto slash = name.rfind('/');
  auto dot = name.rfind('.');
  // A dot before the last slash belongs to a folder: "v1.2/readme" has no extension, while
  // "v1.2/a.tar.gz" has ".gz".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return name.substr(dot);
}

// Changes A to Z only, whatever the locale, so that "LOGO.PNG" finds the ".png" entry.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A type for bytes whose name gives none.
std::string sniffContentType(std::string_view data) {
  auto starts = [&](std::string_view magic) { return data.starts_with(magic); };
  // The length is given because the literal begins with a zero byte; without it the view would be
  // empty and every content would match.
  if (starts(std::string_view("\x00\x00\x01\x00", 4))) return "image/x-icon";
  if (starts("\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts("\xFF\xD8\xFF")) return "image/jpeg";
  if (starts("GIF8")) return "image/gif";
  // Only the first 512 bytes are looked at. They are read as unsigned, so UTF-8 bytes from 0x80 up
  // count as text rather than as negative values below 0x20. Empty data ends up as plain text.
  for (unsigned char c : data.substr(0, 512))
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') return "application/octet-stream";
  return "text/plain; charset=utf-8";
}

void redirect(const httplib::Request& req, httplib::Response& res, std::string location) {
  // The query is kept as it came.
  if (auto q = req.target.find('?'); q != std::string::npos && q + 1 < req.target.size()) location += req.target.substr(q);
  res.status = 301;
  res.set_header("Location", location);
}

}  // namespace

std::string contentTypeForName(std::string_view name) {
  std::string ext = lowerAscii(extensionOf(name));
  if (ext.empty()) return {};
  // Settled before the system's table is asked, so that no entry there can give scripts another
  // type; under "nosniff" a browser refuses a script whose type is not a JavaScript one.
  if (ext == ".js" || ext == ".mjs") return "text/javascript; charset=utf-8";
  const auto& system = systemMimeTypes();
  if (auto it = system.find(ext); it != system.end()) {
    std::string type = it->second;
    // System entries carry no charset of their own, so "text/css" becomes "text/css;
    // charset=utf-8", as in the built-in table.
    if (type.starts_with("text/") && type.find("charset") == std::string::npos) type += "; charset=utf-8";
    return type;
  }
  static const std::map<std::string, std::string, std::less<>> builtin = {
      {".html", "text/html; charset=utf-8"}, {".htm", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},   {".png", "image/png"},
      {".jpg", "image/jpeg"},                {".jpeg", "image/jpeg"},
      {".svg", "image/svg+xml"},             {".json", "application/json"},
      {".gif", "image/gif"},                 {".webp", "image/webp"},
      {".xml", "text/xml; charset=utf-8"},   {".wasm", "application/wasm"},
      {".pdf", "application/pdf"},           {".avif", "image/avif"},
  };
  if (auto it = builtin.find(ext); it != builtin.end()) return it->second;
  return {};
}

void serveFrontEnd(std::span<const EmbeddedFile> tree, const httplib::Request& req, httplib::Response& res) {
  // Set before the lookup, so that redirects and the 404 answer carry these headers too.
  res.set_header("Cache-Control", "no-store, no-cache, must-revalidate");
  res.set_header("Pragma", "no-cache");
  res.set_header("X-Content-Type-Options", "nosniff");

  std::string_view path = req.path;
  std::string_view name = path.starts_with('/') ? path.substr(1) : path;
  if (name.empty()) name = "index.html";
  std::string type = contentTypeForName(name);

  const EmbeddedFile* file = nullptr;
  switch (lookupWebEntry(tree, name)) {
    case TreeEntry::folder: {
      // The redirect is relative: "/docs" answers with "docs/", which the browser resolves to
      // "/docs/". Relative links inside the folder then resolve below it.
      auto base = path.substr(path.rfind('/') + 1);
      if (!type.empty()) res.set_header("Content-Type", type);
      return redirect(req, res, std::string(base) + "/");
    }
    case TreeEntry::file:
      // Sends "/docs/index.html" to "/docs/", so the index has one address. "/" itself does not
      // end this way and is served directly, which keeps the redirect from looping.
      if (path.ends_with("/index.html")) {
        if (!type.empty()) res.set_header("Content-Type", type);
        return redirect(req, res, "./");
      }
      file = findWebFile(tree, name);
      break;
    case TreeEntry::missing:
      // Unknown names get the page, so the page's own routing decides.
      file = findWebFile(tree, "index.html");
      break;
  }
  if (!file) {
    res.status = 404;
    res.set_content("404 page not found\n", "text/plain; charset=utf-8");
    return;
  }
  // A name such as "settings" has no extension, so the type follows the file really served, here
  // the index page.
  if (type.empty()) type = contentTypeForName(file->path);
  if (type.empty()) type = sniffContentType(file->data);
  // The status stays unset so that a byte-range request becomes 206.
  res.set_content(file->data.data(), file->data.size(), type.c_str());
}

void serveHealth(int port, httplib::Response& res) {
  replyJson(res, 200,
            json{{"ok", true},
                 {"version", kVersion},
                 {"name", kProductTitle},
                 {"publisher", kPublisher},
                 {"desktop", true},
                 {"platform", kDialogSystem},
                 {"port", port}});
}

void serveStartupFile(const std::string& path, httplib::Response& res) {
  // Having no startup file is a normal answer with status 200; only a failed read gives 400.
  if (path.empty()) return replyJson(res, 200, json{{"ok", true}, {"available", false}});

  auto bytes = readWholeFile(path, kStartupFileLimit);
  if (!bytes) return replyError(res, 400, bytes.error().message);
  replyJson(res, 200,
            json{{"ok", true},
                 {"available", true},
                 {"name", baseNameOf(path)},
                 {"content_base64", base64Encode(*bytes)}});
}

// The startup path is copied into its handler, but the span copies only a view: the tree's storage
// has to outlive the service.
void registerDeliveryRoutes(Service& service, std::span<const EmbeddedFile> tree, const std::string& startupFile) {
  int port = service.port();
  service.route("/api/health", {}, [port](auto&, auto& res) { serveHealth(port, res); });
  service.route("GET /api/startup-file", {.noStore = true},
                [startupFile](auto&, auto& res) { serveStartupFile(startupFile, res); });
  service.fallback([tree](auto& req, auto& res) { serveFrontEnd(tree, req, res); });
}

}  // namespace orv
