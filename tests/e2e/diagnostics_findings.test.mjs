// Diagnostics findings: titles, details, codes, counters and where each kind is placed.
import assert from "node:assert/strict";
import { test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { ASTRA, channelXml, favXml, groupsXml, listXml } from "../support/xml_lists.mjs";
import { faultyPair, openDiagnosticsPage } from "./diagnostics_fixture.mjs";
import { loadLists } from "./workspace_fixture.mjs";

// Every test loads its lists, which empties the workspace.
const ctx = useServiceAndBrowser({ openPage: (context, url) => openDiagnosticsPage(context, url, { passChecks: true }) });

// Findings as the page words them.
const collect = () =>
  ctx.page.evaluate(() => {
    const result = W.collectDiagnostics(W.formatSteps());
    return { ...result, issues: result.issues.map(W.findingText) };
  });
const rows = (result) => result.issues.map(({ severity, title, detail, code }) => [severity, title, detail, code]);

test("a faulty pair: every finding in order, validation errors in front and warnings at the end", async () => {
  await loadLists(ctx.page, faultyPair());
  const result = await collect();
  const key101 = "tv|satellite|19.2E|0|11362|22000|H|1|1079|101|0|0|0";
  assert.deepEqual(rows(result), [
    ["error", "Structure validation error", "Channel “Nowhere” is not connected to a transponder.", "Structure"],
    ["warning", "Duplicate transponder", "Astra: 11362 / 22000 / H", "19.2E"],
    ["warning", "Duplicate technical channel in main list", "One. The receiver keeps one record per service: saving writes one of these records and leaves the others out of the file, and the open list then shows them removed.", "19.2E 11362 SID 100"],
    ["error", "Empty channel name", "A channel has no name.", key101],
    ["warning", "Channel without matching TP", "Nowhere", "19.2E 12000/22000/H"],
    ["warning", "Repeated channel inside the same favorite group", "One appears more than once in Group 1. Receiver-safe export consolidates identical technical records; keep only one occurrence per group.", "GROUP 1"],
    ["warning", "Favorite not found in main list", "Ghost", "Group 2 · 19.2E 11362 SID 999"],
    ["warning", "Favorite groups are interleaved in the XML", "Export Device Pair will make every group contiguous while preserving the order inside each group.", "FAV ORDER"],
    ["good", "Receiver bitmask multi-group memberships", "1 channel service(s) appear in more than one favorite group. Export combines them into one receiver record using a bitmask. The current receiver has one physical XML position for that shared channel, so fully independent order across those groups requires the factory V2 logic.", "MULTI-GROUP"],
    ["warning", "Favorite groups are not synchronized", "Names, numbers or order differ between channel_list.xml and fav_list.xml.", "PAIR GROUPS"],
    ["warning", "Primary favorite markers need synchronization", "2 main channel record(s) need correction. Saving repairs the markers.", "PAIR PRIMARY"],
    ["warning", "Format warning", "Service 101 has an empty name.", "Structure"],
  ]);
  const { issues, ...counters } = result;
  assert.deepEqual(counters, {
    duplicateTp: 1,
    duplicateChannels: 1,
    emptyNames: 1,
    missingTp: 1,
    sameGroupDuplicates: 1,
    unmatchedFav: 1,
    interleavedGroups: 1,
    multiGroup: 1,
    errors: 1,
  });
});

test("a CHL/BIN project: the adapter and its unresolved references in front, ambiguous ones after the list checks", async () => {
  await loadLists(ctx.page, {
    channel: listXml({
      satellites: ASTRA + `<sat name="Bad" angle="x"/>`,
      tv: [channelXml({ name: "One", service_id: "100" }), channelXml({ name: "Two", service_id: "101" }), channelXml({ name: "Nowhere", freq: "12000" })],
    }),
    fav: favXml({
      groups: groupsXml(["News"]),
      tv: [
        channelXml({ name: "One", service_id: "100", fav: "1" }),
        `<channel name="[Missing 4-7]" service_id="7" stream_id="4" signal_type="satellite" orv_missing="1" fav="1" orv_ref="4-7"/>`,
        channelXml({ name: "Two", service_id: "101", fav: "1", orv_ambiguous: "2" }),
      ],
    }),
    format: "chl-json-stream",
  });
  assert.deepEqual(rows(await collect()), [
    ["error", "Structure validation error", "Channel “Nowhere” is not connected to a transponder.", "Structure"],
    ["error", "Structure validation error", "Satellite “Bad” has an invalid orbital position.", "Structure"],
    ["warning", "Unresolved favorite references", "1 favorite reference(s) do not resolve to a main channel. Export preserves the original reference, but manual correction is recommended.", "CHL REF"],
    ["good", "CHL/BIN JSON Stream adapter active", "Satellites, transponders, channels and embedded favorites will export in the original concatenated JSON structure. Favorite order is independent from main channel order.", "ROUND-TRIP"],
    ["warning", "Channel without matching TP", "Nowhere", "19.2E 12000/22000/H"],
    ["warning", "Favorite not found in main list", "[Missing 4-7]", "Group 1 ·   SID 7"],
    ["warning", "Ambiguous favorite references", "1 favorite item(s) match more than one channel using TPIndex-SID. The original reference is preserved.", "CHL REF"],
  ]);
});

test("lists without problems", async () => {
  const clean = listXml({ satellites: ASTRA, groups: groupsXml(["News"]), tv: [channelXml({ name: "One", fav: "1" }), channelXml({ name: "Two", service_id: "2" })] });
  const fav = favXml({ groups: groupsXml(["News"]), tv: [channelXml({ name: "One", fav: "1" })] });
  const inTwoGroups = favXml({ groups: groupsXml(["News", "Sport"]), tv: [channelXml({ name: "One", fav: "1" }), channelXml({ name: "One", fav: "2" })] });
  const cases = [
    ["an XML pair passes", { channel: clean, fav }, [["good", "No structural issues found", "Both XML files are valid and ready to save as they are shown.", "PASS"]]],
    ["a channel list alone", { channel: clean }, [["good", "Channel-only workspace", "No favorites file is loaded. Channel editing and saving are available; create or open Favorites when needed.", "CHANNEL ONLY"]]],
    [
      "an NSVC project names its adapter and its 32-bit masks",
      { channel: clean, fav: inTwoGroups, format: "nsvc-sqlite", meta: { token: "t" } },
      [
        ["good", "NSVC SQLite adapter active", "The original database structure, unknown tables, DVB text prefixes, LNB data and 32 favorite groups are preserved while supported channel data is edited.", "ROUND-TRIP"],
        ["good", "Receiver bitmask multi-group memberships", "1 channel service(s) appear in more than one favorite group. Their 32-bit NSVC favorite masks are rebuilt on export.", "MULTI-GROUP"],
      ],
    ],
  ];
  for (const [name, project, expected] of cases) {
    await loadLists(ctx.page, project);
    assert.deepEqual(rows(await collect()), expected, name);
  }
});

test("a pair whose favourites stand out of group order is told what saving moves, and why", async () => {
  const groups = groupsXml(["News", "Sport"]);
  const one = { name: "One", fav: "2" };
  const two = { name: "Two", service_id: "2", fav: "1" };
  const channel = listXml({ satellites: ASTRA, groups, tv: [channelXml(one), channelXml({ name: "Three", service_id: "3" }), channelXml(two)] });
  const fav = favXml({ groups, tv: [channelXml(two), channelXml(one)] });
  await loadLists(ctx.page, { channel, fav });
  assert.deepEqual(
    rows(await collect()).filter((row) => row[3] === "SAVE ORDER"),
    [
      [
        "warning",
        "Saving moves favorite channels",
        "2 favorite channel(s) will change place in the main list when saved. The receiver lists favorites in main-list order, so the favorite channels take the favorite positions in the order of your groups; each position keeps its channel number.",
        "SAVE ORDER",
      ],
    ],
  );
});
