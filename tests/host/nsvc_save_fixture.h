/*
 * Writes a database, reads its snapshot, turns that into JSON and decodes the save request made
 * from it, so that derived tests can edit session or request before they call buildNSVCFile.
 */
#pragma once
// An NSVC fixture opened as the service opens it, with the request that saves it unchanged.
#include <gtest/gtest.h>

#include <chrono>

#include "nsvc/nsvc_file.h"
#include "nsvc/save_request.h"
#include "nsvc_fixture.h"

struct NSVCOpenedForSave : testing::Test {
  // Calling it again rewrites the original and replaces session and request, which drops the edits
  // a test made to them.
  void open(const nsvc_fixture::Options& options = {}) {
    nsvc_fixture::writeDatabase(original, options);
    auto snap = orv::readNSVCSnapshot(original.string());
    ASSERT_TRUE(snap) << snap.error().message;
    session = orv::NSVCSession{"token", original.string(), "list.nsvc", std::chrono::system_clock::now(), *snap};
    std::string snapshotText;
    orv::appendNSVCSnapshotJson(snapshotText, *snap);
    auto decoded = orv::decodeNSVCSaveRequest(
        nsvc_fixture::unchangedSaveRequest(nlohmann::ordered_json::parse(snapshotText), "token").dump());
    ASSERT_TRUE(decoded) << decoded.error().message;
    request = *decoded;
  }

  nsvc_fixture::TempDir dir;
  nsvc_fixture::fs::path original = dir.path / "original.nsvc", output = dir.path / "export.nsvc";
  orv::NSVCSession session;
  orv::NSVCSaveRequest request;
};
