// The receiver-safe pair: duplicates merged, favourites placed by group order, receiver masks, verification.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { loadLists } from "./workspace_fixture.mjs";
import { favXml, mainXml, openFavoritesPage, service } from "./favorites_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openFavoritesPage });

// Prepares the loaded pair; the prepared lists as "name:fav:lcn" rows, or the failure message. The texts
// that come with the documents must be the documents as the writer writes them.
function prepare() {
  return ctx.page.evaluate(() => {
    try {
      const p = W.prepareDevicePair();
      if (W.piecesText(p.channelPieces) !== W.serialize(p.channelDoc) || W.piecesText(p.favPieces) !== W.serialize(p.favDoc)) return { error: "the texts are not the documents" };
      return {
        main: W.rows(p.channelDoc, "dvbs_video_list"),
        mainRadio: W.rows(p.channelDoc, "dvbs_radio_list"),
        fav: W.rows(p.favDoc, "dvbs_video_list"),
        favRadio: W.rows(p.favDoc, "dvbs_radio_list"),
        favGroups: W.groupRows(p.favDoc),
        counts: {
          duplicatesRemoved: p.duplicatesRemoved,
          duplicateRecordsCollapsed: p.duplicateRecordsCollapsed,
          movedFavorites: p.movedFavorites,
          multiGroupChannels: p.multiGroupChannels,
          renumbered: p.renumbered,
        },
        verification: p.verification,
      };
    } catch (error) {
      return { error: error.message };
    }
  });
}

const twoGroups = [["News", "1"], ["Sport", "2"]];

describe("placing favourites", () => {
  test("A, F2, B, F1, C with F1 first in its group becomes A, F1, B, F2, C and the two swap channel numbers", async () => {
    const groups = [["Fav", "1"]];
    await loadLists(ctx.page, {
      channel: mainXml({ groups, tv: [service(1, { name: "A" }), service(2, { name: "F2" }), service(3, { name: "B" }), service(4, { name: "F1" }), service(5, { name: "C" })] }),
      fav: favXml({ groups, tv: [service(4, { name: "F1", fav: "1" }), service(2, { name: "F2", fav: "1" })] }),
    });
    const p = await prepare();
    assert.deepEqual(p.main, ["A:0:1", "F1:1:2", "B:0:3", "F2:1:4", "C:0:5"]);
    assert.deepEqual(p.fav, ["F1:1:2", "F2:1:4"]);
    assert.equal(p.counts.movedFavorites, 2);
  });

  test("once the open list is the list as written, the next preparation writes it as it stands, edits included", async () => {
    const groups = [["Fav", "1"]];
    await loadLists(ctx.page, {
      channel: mainXml({ groups, tv: [service(1, { name: "A" }), service(2, { name: "F2" }), service(3, { name: "B" }), service(2, { name: "F2 again" }), service(4, { name: "F1" })] }),
      fav: favXml({ groups, tv: [service(4, { name: "F1", fav: "1" }), service(2, { name: "F2", fav: "1" })] }),
    });
    const result = await ctx.page.evaluate(() => {
      const first = W.prepareDevicePair();
      const text = W.piecesText(first.channelPieces);
      W.adoptWrittenMainList(first);
      const adopted = W.serialize(W.state.channelDoc) === text;
      // Edits after the save: a rename, and a favourite that leaves its group (its mask changes).
      W.state.tv[0].node.setAttribute("name", "A renamed");
      W.state.favChannels.find((m) => m.name === "F2").node.remove();
      const second = W.prepareDevicePair();
      return {
        adopted,
        sameDocument: first.channelDoc !== W.state.channelDoc && second.channelDoc === W.state.channelDoc,
        texts: W.piecesText(second.channelPieces) === W.serialize(second.channelDoc) && W.piecesText(second.favPieces) === W.serialize(second.favDoc),
        main: W.rows(second.channelDoc, "dvbs_video_list"),
      };
    });
    assert.deepEqual(result, { adopted: true, sameDocument: true, texts: true, main: ["A renamed:0:1", "F1:1:2", "B:0:3", "F2:0:4"] });
  });

  test("a service in two groups stands once, where the first group's order puts it", async () => {
    // S6 is 5th in group 1 and 1st in group 2.
    await loadLists(ctx.page, {
      channel: mainXml({ groups: twoGroups, tv: [1, 2, 3, 4, 5, 6].map((sid) => service(sid)) }),
      fav: favXml({
        groups: twoGroups,
        tv: [
          service(6, { fav: "2" }),
          service(5, { fav: "2" }),
          ...[1, 2, 3, 4, 6].map((sid) => service(sid, { fav: "1" })),
        ],
      }),
    });
    const p = await prepare();
    assert.deepEqual(p.main, ["S1:1:1", "S2:1:2", "S3:1:3", "S4:1:4", "S6:3:5", "S5:2:6"]);
    assert.deepEqual(p.fav, ["S1:1:1", "S2:1:2", "S3:1:3", "S4:1:4", "S6:3:5", "S5:2:6"]);
    assert.deepEqual(p.verification, { ok: true, counts: { 1: 5, 2: 2 }, expected: { 1: 5, 2: 2 }, mismatches: [] });
    assert.equal(p.counts.multiGroupChannels, 1);
  });

  test("duplicated services collapse onto the record the favourite points at, in the first record's slot", async () => {
    await loadLists(ctx.page, {
      channel: mainXml({
        groups: twoGroups,
        tv: [
          service(1, { name: "A" }),
          service(2, { name: "X", default_id: "20" }),
          service(3, { name: "B" }),
          service(4, { name: "Y" }),
          service(2, { name: "X copy", lcn: "5", default_id: "50" }),
          service(6, { name: "C" }),
          service(7, { name: "Z" }),
          service(1, { name: "A copy", lcn: "8", default_id: "80" }),
        ],
        radio: [service(90, { name: "R1" }), service(91, { name: "R2" })],
      }),
      // Interleaved groups; the first X record names the second main copy.
      fav: favXml({
        groups: twoGroups,
        tv: [
          service(2, { name: "X copy", lcn: "5", default_id: "50", fav: "2" }),
          service(7, { name: "Z", fav: "1" }),
          service(4, { name: "Y", fav: "2" }),
          service(2, { name: "X copy", lcn: "5", default_id: "50", fav: "1" }),
        ],
        radio: [service(91, { name: "R2", fav: "1" })],
      }),
    });
    const p = await prepare();
    assert.deepEqual(p.main, ["A:0:1", "Z:1:5", "B:0:3", "X copy:3:4", "C:0:6", "Y:2:7"]);
    assert.deepEqual(p.mainRadio, ["R1:0:90", "R2:1:91"]);
    assert.deepEqual(p.fav, ["Z:1:5", "X copy:3:4", "Y:2:7"]);
    assert.deepEqual(p.favRadio, ["R2:1:91"]);
    assert.deepEqual(p.favGroups, ["News:1", "Sport:2"]);
    assert.deepEqual(p.counts, { duplicatesRemoved: 2, duplicateRecordsCollapsed: 2, movedFavorites: 3, multiGroupChannels: 1, renumbered: 2 });
    assert.deepEqual(p.verification.counts, { 1: 3, 2: 2 });

    // Only the normalisation touched the workspace: its duplicates are still there.
    const workspace = await ctx.page.evaluate(() => W.rows(W.state.channelDoc, "dvbs_video_list", ["name", "fav"]));
    assert.deepEqual(workspace, ["A:0", "X:0", "B:0", "Y:2", "X copy:3", "C:0", "Z:1", "A copy:0"]);
  });

  test("masks of high groups are written exactly", async () => {
    const groups = Array.from({ length: 53 }, (_, i) => [`G${i + 1}`, String(i + 1)]);
    await loadLists(ctx.page, {
      channel: mainXml({ groups, tv: [service(1), service(2)] }),
      fav: favXml({ groups, tv: [service(1, { fav: "1" }), service(1, { fav: "3" }), service(1, { fav: "53" }), service(2, { fav: "53" })] }),
    });
    const p = await prepare();
    assert.deepEqual(p.main, ["S1:4503599627370501:1", "S2:4503599627370496:2"]);
    assert.deepEqual(p.fav, p.main);
    assert.equal(p.verification.ok, true);
  });
});

test("the surviving record of a service: lcn and default_id, default_id and name, lcn, name, first", async () => {
  const records = [
    { name: "Alpha", lcn: "1", default_id: "10", fav: "0" },
    { name: "Beta", lcn: "2", default_id: "20", fav: "4" },
    { name: "Gamma", lcn: "3", default_id: "20", fav: "0" },
  ];
  const cases = [
    [{ name: "x", lcn: "2", default_id: "20" }, "Beta"],
    [{ name: " GAMMA ", lcn: "9", default_id: "20" }, "Gamma"],
    [{ name: "Beta", lcn: "3", default_id: "99" }, "Gamma"],
    [{ name: "beta", lcn: "9", default_id: "99" }, "Beta"],
    [{ name: "x", lcn: "9", default_id: "99" }, "Alpha"],
    [null, "Beta"],
  ];
  const chosen = await ctx.page.evaluate(
    ({ records, cases }) => {
      const doc = W.parseXml("<LIST/>", "test");
      const element = (attrs) => {
        const node = doc.createElement("channel");
        for (const [name, value] of Object.entries(attrs)) node.setAttribute(name, value);
        return node;
      };
      const nodes = records.map(element);
      const withoutMarker = records.map((r) => element({ ...r, fav: "0" }));
      return [
        ...cases.map(([favorite]) => W.chooseCanonicalMainNode(nodes, favorite && element(favorite)).getAttribute("name")),
        W.chooseCanonicalMainNode(withoutMarker, null).getAttribute("name"),
      ];
    },
    { records, cases },
  );
  assert.deepEqual(chosen, [...cases.map(([, name]) => name), "Alpha"]);
});

describe("verification", () => {
  test("a favourite whose service left the main list fails with a mismatch for each of its groups", async () => {
    await loadLists(ctx.page, {
      channel: mainXml({ groups: twoGroups, tv: [service(1), service(2)] }),
      fav: favXml({ groups: twoGroups, tv: [service(1, { fav: "1" }), service(9, { fav: "1" }), service(9, { fav: "2" })] }),
    });
    assert.deepEqual(await prepare(), {
      error:
        "Receiver-safe export validation failed: Group 1: expected 2, channel list has 1; Group 2: expected 1, channel list has 0",
    });
  });

  test("a prepared list that cannot be written as XML fails under its label", async () => {
    const groups = [["News", "1"]];
    const cases = [
      ["channelDoc", "Prepared receiver channel XML is not valid XML."],
      ["favDoc", "Prepared receiver favorites XML is not valid XML."],
    ];
    for (const [where, message] of cases) {
      await loadLists(ctx.page, {
        channel: mainXml({ groups, tv: [service(1), service(2)] }),
        fav: favXml({ groups, tv: [service(1, { fav: "1" })] }),
      });
      // A control character in a main record that is in no group, or on the favourites list's root.
      await ctx.page.evaluate((where) => {
        const node = where === "channelDoc" ? W.state.channelDoc.querySelectorAll("channel")[1] : W.state.favDoc.documentElement;
        node.setAttribute("name", "bad\u0001");
      }, where);
      assert.deepEqual(await prepare(), { error: message });
    }
  });

  test("a main list with repeated services or wrong masks is refused", async () => {
    await loadLists(ctx.page, {
      channel: mainXml({ groups: twoGroups, tv: [service(1, { fav: "1" }), service(1, { fav: "1" }), service(2, { fav: "2" }), service(3, { fav: "-1" })] }),
      fav: favXml({ groups: twoGroups, tv: [service(1, { fav: "1" }), service(3, { fav: "1" })] }),
    });
    const result = await ctx.page.evaluate(() => W.verifyReceiverPair(W.state.channelDoc, W.collectReceiverFavoritePlan(W.state.favDoc)));
    assert.deepEqual(result, {
      ok: false,
      counts: { 1: 2, 2: 1 },
      expected: { 1: 2, 2: 0 },
      mismatches: ["Group 2: expected 0, channel list has 1", "1 duplicate technical service(s) remain in channel_list.xml"],
    });
  });
});

describe("the whole road", () => {
  test("receiver masks open, normalise and prepare into a pair whose favourites read back the same", async () => {
    const groups = [["Kids", "3"], ["News", "1"], ["Sport", "2"]];
    // Receiver form: one record per service with the mask of its groups; S2 appears twice in the main list.
    await loadLists(ctx.page, {
      channel: mainXml({
        groups,
        tv: [service(1), service(2), service(3), service(4), service(2, { lcn: "9", default_id: "9" }), service(5)],
        radio: [service(90), service(91)],
      }),
      fav: favXml({
        groups,
        tv: [service(5, { fav: "5" }), service(2, { lcn: "9", default_id: "9", fav: "3" }), service(4, { fav: "2" }), service(1, { fav: "4" })],
        radio: [service(91, { fav: "6" })],
      }),
    });
    const result = await ctx.page.evaluate(() => {
      const memberships = (doc) =>
        [...doc.querySelectorAll("dvbs_video_list > channel, dvbs_radio_list > channel")]
          .map((n) => `${n.getAttribute("fav")}|${W.rawChannelKey(n, n.parentNode.nodeName === "dvbs_radio_list" ? "radio" : "tv")}`)
          .sort();
      const { state } = W;
      const ordinal = W.looksLikeV4OrdinalFavorites(state.favDoc);
      W.expandDeviceBitmaskFavoritesForEditing(state.favDoc);
      W.normalizeFavoritePair({ rebuild: true });
      const editing = memberships(state.favDoc);
      const prepared = W.prepareDevicePair();
      const reread = W.expandDeviceBitmaskFavoritesForEditing(W.parseXml(W.serialize(prepared.favDoc), "fav_list.xml"));
      return {
        ordinal,
        same: JSON.stringify(memberships(reread)) === JSON.stringify(editing),
        editingCount: editing.length,
        ok: prepared.verification.ok,
        main: W.rows(prepared.channelDoc, "dvbs_video_list", ["name", "fav"]),
      };
    });
    assert.deepEqual(result, {
      ordinal: false,
      same: true,
      editingCount: 8,
      ok: true,
      main: ["S5:5", "S2:3", "S3:0", "S4:2", "S1:4"],
    });
  });
});
