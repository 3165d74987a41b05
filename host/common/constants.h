#pragma once
// Program-wide names, limits and time limits.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "version.h"

namespace orv {

inline constexpr std::string_view kVersion = ORVANTA_VERSION;
inline constexpr std::string_view kProductTitle = "Orvanta V" ORVANTA_VERSION;
inline constexpr std::string_view kUserAgent = "Orvanta/" ORVANTA_VERSION;
inline constexpr std::string_view kPublisher = "Velmora";
inline constexpr std::string_view kCacheFolderName = "Orvanta";
// The log keeps the name the receiver tools have always looked for.
inline constexpr std::string_view kLogFileName = "Orvanta-v7-0-12.log";

inline constexpr std::uintmax_t kStartupFileLimit = 134217728;  // 128 MiB, inclusive
inline constexpr std::size_t kOpenRequestLimit = 4096;        // bytes of an open request
inline constexpr std::uintmax_t kOpenFileLimit = 134217728;    // 128 MiB, inclusive
inline constexpr std::size_t kSaveLimit = 100663296;           // 96 MiB of content saved
// A save request: the largest content as base64 (128 MiB), and room for the name and the JSON around it.
inline constexpr std::size_t kSaveRequestLimit = kSaveLimit / 3 * 4 + 65536;
inline constexpr std::string_view kSaveTooLarge = "save content is too large";
inline constexpr std::size_t kNSVCOpenBodyLimit = 134217728;   // 128 MiB
inline constexpr std::size_t kNSVCSaveBodyLimit = 33554432;    // 32 MiB
inline constexpr std::size_t kNSVCFileMinimum = 100;           // bytes of an NSVC file, inclusive
inline constexpr std::size_t kNSVCFileLimit = 100663296;       // 96 MiB, inclusive
inline constexpr std::size_t kNSVCMaxFavoriteGroups = 32;
inline constexpr std::size_t kNSVCValueLimit = 4194304;           // 4 MiB: one value, row or statement
inline constexpr std::size_t kNSVCSnapshotTextLimit = 134217728;  // 128 MiB: texts of one open, stored and shown
inline constexpr std::chrono::milliseconds kNSVCTimeLimit{60000}; // all statements of one open or save
inline constexpr std::chrono::hours kNSVCSessionLifetime{12};

inline constexpr std::chrono::seconds kHeaderReadLimit{10};         // request line and headers
inline constexpr std::chrono::seconds kIdleConnectionLimit{90};     // between keep-alive requests
inline constexpr std::chrono::hours kUntimed{24};                   // a body read or an answer write
inline constexpr std::size_t kConnectionLimit = 128;                // open at once; the oldest idle go first
inline constexpr std::size_t kRangeLimit = 8;                       // byte ranges honoured in one request
inline constexpr std::chrono::seconds kShutdownLimit{3};
inline constexpr std::chrono::seconds kBrowserWindowSearchLimit{30};
inline constexpr std::chrono::milliseconds kBrowserWindowSearchInterval{120};
inline constexpr std::chrono::milliseconds kBrowserEndGrace{2000};  // TERM, then KILL
inline constexpr std::chrono::milliseconds kDialogEndGrace{1000};   // TERM, then KILL
inline constexpr std::size_t kWindowRequestLimit = 4096;              // bytes of a page's report or answer on closing
inline constexpr std::chrono::milliseconds kCloseAgainPatience{5000};  // a close the page left unanswered this long closes on the next press
inline constexpr std::chrono::milliseconds kPageGonePoll{250};      // how often a held wait looks for its page

// The maker's update server. Until its real hosts are known they stay under the reserved domain,
// so nothing is fetched from or opened on a host that someone else could own.
inline constexpr std::string_view kUpdateHost = "update.velmora.example";
inline constexpr std::array<std::string_view, 3> kApprovedUpdateHosts = {kUpdateHost, "velmora.example",
                                                                         "www.velmora.example"};
inline constexpr std::string_view kUpdateManifestURL = "https://update.velmora.example/update-v2.json";
inline constexpr std::string_view kUpdateDownloadPage = "https://update.velmora.example/";
inline constexpr std::chrono::seconds kUpdateCheckLimit{8};  // the whole exchange, redirects included
inline constexpr int kUpdateRedirectLimit = 2;                // redirects followed
inline constexpr std::size_t kUpdateManifestLimit = 65536;    // bytes of a manifest, inclusive
inline constexpr std::size_t kUpdateOpenRequestLimit = 4096;  // bytes of an open-page request

// Transponder feeds: a provider's feed fetched for the page, and the published satellites list.
inline constexpr std::string_view kOpenPliURL = "https://raw.githubusercontent.com/OpenPLi/tuxbox-xml/master/xml/satellites.xml";
inline constexpr std::string_view kOpenPliSource = "OpenPLi tuxbox-xml";
inline constexpr std::size_t kFeedRequestLimit = 32768;         // bytes of a provider request
inline constexpr std::chrono::seconds kFeedFetchLimit{25};       // the whole exchange, redirects included
inline constexpr std::chrono::seconds kOpenPliFetchLimit{30};    // the whole exchange, redirects included
inline constexpr std::size_t kFeedBodyLimit = 16777216;         // 16 MiB of a provider's answer, inclusive
inline constexpr std::size_t kOpenPliBodyLimit = 2097152;       // 2 MiB of the satellites list, inclusive
inline constexpr int kFeedRedirectLimit = 10;                    // redirects followed, on either route

}  // namespace orv
