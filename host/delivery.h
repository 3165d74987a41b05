#pragma once
// The front end under "/", and the two small routes the page asks at start.
#include <httplib.h>

#include <span>
#include <string>

#include "service.h"
#include "webtree.h"

namespace orv {

// Any method: a file of the tree, a redirect, or the page itself for names the tree lacks.
void serveFrontEnd(std::span<const EmbeddedFile> tree, const httplib::Request& req, httplib::Response& res);

// The content type for a requested name by its extension; empty when none is known.
std::string contentTypeForName(std::string_view name);

void serveHealth(int port, httplib::Response& res);

// The file is read anew on every request.
void serveStartupFile(const std::string& path, httplib::Response& res);

// "/api/health", "GET /api/startup-file" and the page for every other request; registered last.
void registerDeliveryRoutes(Service& service, std::span<const EmbeddedFile> tree, const std::string& startupFile);

}  // namespace orv
