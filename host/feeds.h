#pragma once
// Transponder feeds fetched for the page, which cannot fetch them from its loopback origin:
// "/api/fetch-data-source" from a provider URL the user enters (HTTPS only, never the local
// machine or a private network), "/api/fetch-openpli" the published satellites list.
#include <httplib.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/constants.h"
#include "common/https_client.h"
#include "service.h"

namespace orv {

struct FeedsConfig {
  std::string openPliURL{kOpenPliURL};
  HttpsClientOptions client;
  // Addresses (numeric text) a provider connection may go to although blockedDataSourceHost
  // refuses them. Only tests set it, to reach their loopback server under a public name
  // through client.resolve; the program never does, so there every address is checked.
  std::vector<std::string> allowedAddresses;
};

// True for "localhost" and names under it, and for literal IPv4 and IPv6 addresses (brackets
// and an IPv6 zone allowed) that are loopback, private, unspecified (all of 0.0.0.0/8), link-local
// or link-local multicast; an IPv4 address in IPv6 form, mapped or compatible, counts as itself.
// Other names pass unresolved.
bool blockedDataSourceHost(std::string_view host);

void handleFetchDataSource(const FeedsConfig& config, const httplib::Request& req, httplib::Response& res);
void handleFetchOpenPli(const FeedsConfig& config, const httplib::Request& req, httplib::Response& res);

// "POST /api/fetch-data-source" and "/api/fetch-openpli" (GET or POST).
void registerFeedHandlers(Service& service, FeedsConfig config);

}  // namespace orv
