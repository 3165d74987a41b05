// Matching picons to channels by name, rematching after the user's changes, and the list's filters and orders.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { describe, test } from "node:test";
import { buildPiconChannelIndex, rematchPiconWith, suggestPiconMatch } from "../../web/app/workspace/picon_matching.js";
import { filteredPiconRows, piconCounts } from "../../web/app/workspace/picon_order.js";
import { piconExtension } from "../../web/app/workspace/picon_names.js";

createRequire(import.meta.url)("../../web/adapters.js");

const channels = (...names) => names.map((name, i) => ({ name, uid: `ch-${i}` }));
const picon = (name, extra = {}) => ({ name, ext: piconExtension(name), ...extra });
const summary = ({ status, score, candidates, matchedChannel, proposedName }) => ({
  status,
  score,
  candidates: candidates.map((c) => `${c.channel.name} ${c.score} ${c.reason}`),
  matched: matchedChannel?.name ?? null,
  proposedName,
});

describe("suggestPiconMatch", () => {
  const cases = [
    ["BBC One HD.png", ["BBC One"], { status: "matched", score: 100, candidates: ["BBC One 100 exact"], matched: "BBC One", proposedName: "BBC One.png" }],
    ["Das Erste HEVC.png", ["Das Erste"], { status: "suggested", score: 92, candidates: ["Das Erste 92 normalized"], matched: "Das Erste", proposedName: "Das Erste.png" }],
    ["Sport 1.png", ["Sport 1", "Sport 1"], { status: "ambiguous", score: 100, candidates: ["Sport 1 100 exact", "Sport 1 100 exact"], matched: null, proposedName: "Sport 1.png" }],
    ["Movie Max.png", ["Movie Max Premium"], { status: "ambiguous", score: 67, candidates: ["Movie Max Premium 67 similar"], matched: null, proposedName: "Movie Max.png" }],
    ["Kanal 007.png", ["Kanal 7"], { status: "suggested", score: 92, candidates: ["Kanal 7 92 normalized"], matched: "Kanal 7", proposedName: "Kanal 7.png" }],
    ["x.png", ["Y"], { status: "unmatched", score: 0, candidates: [], matched: null, proposedName: "x.png" }],
    // A channel whose name has a dot is found through its export file name.
    ["Sat.1.jpg", ["Sat.1"], { status: "matched", score: 100, candidates: ["Sat.1 100 exact"], matched: "Sat.1", proposedName: "Sat.1.jpg" }],
    // Shared words: a lead of 10 points makes a suggestion, a closer second a review.
    ["Sky Sport News Live Extra.png", ["Sky Sport Live", "Sky Sport News Live"], { status: "suggested", score: 80, candidates: ["Sky Sport News Live 80 similar", "Sky Sport Live 60 similar"], matched: "Sky Sport News Live", proposedName: "Sky Sport News Live.png" }],
    ["Sky Sport News Live Extra.png", ["Sky Sport News Live", "Sky Sport News Extra"], { status: "ambiguous", score: 80, candidates: ["Sky Sport News Extra 80 similar", "Sky Sport News Live 80 similar"], matched: null, proposedName: "Sky Sport News Live Extra.png" }],
  ];
  for (const [name, names, expected] of cases) {
    test(`${name} against ${names.join(", ")}`, () => {
      assert.deepEqual(summary(suggestPiconMatch(picon(name), buildPiconChannelIndex(channels(...names)))), expected);
    });
  }

  // "Sport 9" has no word but "sport": it shares all of them, and a single 100 is a match.
  test("similar names: at most 8, best first, ties in natural order, none below 45", () => {
    const names = ["Sport 19", "Sport 12 Extra", "Sport 9", "Rugby", "Sport 18", "Sport 10", "Sport 17", "Sport 11", "Sport 16", "Sport 12", "Sport 15", "Sport 14", "Sport 13"];
    const result = suggestPiconMatch(picon("Sport.png"), buildPiconChannelIndex(channels(...names)));
    assert.deepEqual(
      result.candidates.map((c) => `${c.channel.name} ${c.score}`),
      ["Sport 9 100", ...["Sport 10", "Sport 11", "Sport 12", "Sport 13", "Sport 14", "Sport 15", "Sport 16"].map((name) => `${name} 50`)],
    );
    assert.equal(result.status, "matched");
  });

  test("the proposed name is tried after the file name, and is kept", () => {
    const index = buildPiconChannelIndex(channels("Arte", "ZDF"));
    const result = suggestPiconMatch(picon("logo-4711.png", { proposedName: "ZDF.png" }), index);
    assert.deepEqual(summary(result), { status: "matched", score: 100, candidates: ["ZDF 100 exact"], matched: "ZDF", proposedName: "ZDF.png" });
  });
});

describe("rematching", () => {
  test("a channel the user chose survives a rematch; candidates and status follow the names", () => {
    const [arte, zdf] = channels("Arte", "ZDF");
    const index = buildPiconChannelIndex([arte, zdf]);
    const chosen = { ...picon("Arte.png"), matchedChannel: zdf, manualMatch: true, status: "matched", score: 100, candidates: [] };
    rematchPiconWith(chosen, index);
    assert.equal(chosen.matchedChannel, zdf);
    assert.deepEqual(chosen.candidates.map((c) => c.channel), [arte]);
    const automatic = { ...picon("Arte.png"), matchedChannel: zdf, manualMatch: false };
    rematchPiconWith(automatic, index);
    assert.equal(automatic.matchedChannel, arte);
  });
});

describe("filteredPiconRows", () => {
  const [arte, zdf, kika] = channels("Arte", "ZDF", "KiKA");
  const rows = [
    { name: "b10.png", status: "unmatched", candidates: [], matchedChannel: null, proposedName: "b10.png", size: 100 },
    { name: "b9.png", status: "matched", candidates: [{ channel: zdf }], matchedChannel: zdf, proposedName: "ZDF.png", size: 200 },
    { name: "a.png", status: "ambiguous", candidates: [{ channel: kika }, { channel: arte }], matchedChannel: null, proposedName: "a.png", size: 300 },
    { name: "c.png", status: "suggested", candidates: [{ channel: arte }], matchedChannel: arte, proposedName: "Arte.png", size: 400 },
  ];
  const names = (options) => filteredPiconRows(rows, options).map((row) => row.name);

  test("orders", () => {
    const cases = [
      ["status", ["b9.png", "c.png", "a.png", "b10.png"]],
      ["file-asc", ["a.png", "b9.png", "b10.png", "c.png"]],
      ["channel-asc", ["b10.png", "c.png", "a.png", "b9.png"]],
      ["unmatched-first", ["b10.png", "a.png", "b9.png", "c.png"]],
      ["matched-first", ["b9.png", "c.png", "a.png", "b10.png"]],
    ];
    for (const [sort, expected] of cases) assert.deepEqual(names({ sort }), expected, sort);
  });

  test("status filter and search over file, matched, candidate and proposed names", () => {
    assert.deepEqual(names({ status: "matched" }), ["b9.png"]);
    assert.deepEqual(names({ search: "  ARTE " }), ["c.png", "a.png"]);
    assert.deepEqual(names({ search: "zdf.png", status: "all" }), ["b9.png"]);
    assert.deepEqual(names({ search: "arte", status: "unmatched" }), []);
  });

  test("counts", () => {
    assert.deepEqual(piconCounts(rows), { total: 4, bytes: 1000, matched: 1, suggested: 1, ambiguous: 1, unmatched: 1 });
  });
});
