// Reading stored favourites, normalising the pair, primary markers and matching, in the page's own documents.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { loadLists } from "./workspace_fixture.mjs";
import { favXml, mainXml, openFavoritesPage, service } from "./favorites_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openFavoritesPage });

describe("reading a stored favourites list", () => {
  const named = [["Sport", "1"], ["News", "2"], ["Kids", "3"], ["FAV04", "4"], ["FAV05", "5"]];
  const cases = [
    ["group numbers 1, 1, 2, 3, 3 under three named groups", named, [1, 1, 2], [3, 3], true],
    ["the same kind of values out of order", named, [1, 3], [2], false],
    ["only 1, 2 and 4", named, [1, 2], [4], false],
    ["masks 3 and 5 under receiver default names only", [["FAV01", "1"], ["FAV02", "2"], ["FAV03", "3"]], [3], [5], false],
  ];
  for (const [name, groups, tvValues, radioValues, expected] of cases) {
    test(`ordinal detection: ${name}`, async () => {
      const xml = favXml({
        groups,
        tv: tvValues.map((fav, i) => service(i + 1, { fav: String(fav) })),
        radio: radioValues.map((fav, i) => service(50 + i, { fav: String(fav) })),
      });
      assert.equal(await ctx.page.evaluate((xml) => W.looksLikeV4OrdinalFavorites(W.parseXml(xml, "fav_list.xml")), xml), expected);
    });
  }

  test("receiver masks expand to one record per membership, group after group in file order", async () => {
    const xml = favXml({
      groups: [["News", "1"], ["Sport", "2"], ["Kids", "3"]],
      tv: [
        service(1, { fav: "3" }),
        service(2, { fav: "4" }),
        service(3, { fav: "0" }),
        service(4, { fav: "8" }),
        service(5, { fav: "5" }),
      ],
      radio: [service(90, { fav: "6" })],
    });
    const rows = await ctx.page.evaluate((xml) => {
      const doc = W.expandDeviceBitmaskFavoritesForEditing(W.parseXml(xml, "fav_list.xml"));
      return { tv: W.rows(doc, "dvbs_video_list", ["name", "fav"]), radio: W.rows(doc, "dvbs_radio_list", ["name", "fav"]) };
    }, xml);
    // Mask 0 holds no group and group 4 is beyond the file's three groups: both records are dropped.
    assert.deepEqual(rows, { tv: ["S1:1", "S5:1", "S1:2", "S2:3", "S5:3"], radio: ["S90:2", "S90:3"] });
  });

  test("expanded records are grouped by normalisation, keeping the file's order inside each group", async () => {
    const groups = [["News", "1"], ["Sport", "2"]];
    await loadLists(ctx.page, {
      channel: mainXml({ tv: [service(1), service(2), service(3)], groups }),
      fav: favXml({ groups, tv: [service(3, { fav: "3" }), service(1, { fav: "2" }), service(2, { fav: "1" })] }),
    });
    const rows = await ctx.page.evaluate(() => {
      W.expandDeviceBitmaskFavoritesForEditing(W.state.favDoc);
      W.normalizeFavoritePair({ rebuild: true });
      return {
        fav: W.rows(W.state.favDoc, "dvbs_video_list", ["name", "fav"]),
        groups: W.state.favGroups.map((g) => g.number),
        memberships: W.state.tv.map((m) => W.favoriteMembershipLabel(m)),
      };
    });
    assert.deepEqual(rows, {
      fav: ["S3:1", "S2:1", "S3:2", "S1:2"],
      groups: ["1", "2"],
      memberships: ["2", "1", "1, 2"],
    });
  });
});

describe("normalising the pair", () => {
  test("groups numbered 5, 2, 9 are sorted and renumbered; records, main groups and markers follow", async () => {
    await loadLists(ctx.page, {
      channel: mainXml({ tv: [service(1), service(2), service(3), service(4)], mainGroups: false }),
      fav: favXml({
        groups: [["Five", "5"], ["Two", "2"], ["Nine", "9"]],
        tv: [
          service(1, { fav: "9" }),
          service(6, { fav: null }),
          service(2, { fav: "5" }),
          service(5, { fav: "7" }),
          service(3, { fav: "2" }),
          service(4, { fav: "5" }),
        ],
      }),
    });
    const result = await ctx.page.evaluate(() => {
      W.state.favDoc.querySelector("fav").setAttribute("orv_index", "4");
      const counts = W.normalizeFavoritePair();
      const mainGroups = W.state.channelDoc.getElementsByTagName("fav_group")[0];
      return {
        counts,
        favGroups: W.groupRows(W.state.favDoc),
        mainGroups: W.groupRows(W.state.channelDoc),
        mainGroupAttributes: Array.from(mainGroups.children).map((n) => n.getAttributeNames().join(",")),
        mainSections: Array.from(W.state.channelDoc.documentElement.children).map((n) => n.nodeName),
        records: W.rows(W.state.favDoc, "dvbs_video_list", ["name", "fav"]),
        markers: W.rows(W.state.channelDoc, "dvbs_video_list", ["name", "fav"]),
      };
    });
    assert.deepEqual(result, {
      counts: { renumbered: 3, duplicatesRemoved: 0, membershipChanges: 4, canonicalizedMain: 0, multiGroupMemberships: 0 },
      favGroups: ["Two:1", "Five:2", "Nine:3"],
      mainGroups: ["Two:1", "Five:2", "Nine:3"],
      mainGroupAttributes: ["favName,numble", "favName,numble", "favName,numble"],
      mainSections: ["satellite", "fav_group", "dvbs_video_list", "dvbs_radio_list"],
      // Group 7 names no group and keeps its number; a record without `fav` sorts last.
      records: ["S3:1", "S2:2", "S4:2", "S1:3", "S5:7", "S6:-"],
      markers: ["S1:4", "S2:2", "S3:1", "S4:2"],
    });
  });

  test("a hand-made group order is kept once and then forgotten", async () => {
    const groups = [["Nine", "9"], ["Two", "2"]];
    await loadLists(ctx.page, {
      channel: mainXml({ tv: [service(1), service(2)], groups }),
      fav: favXml({ groups, tv: [service(1, { fav: "2" }), service(2, { fav: "9" })] }),
    });
    const result = await ctx.page.evaluate(() => {
      W.state.favoriteOrderEdited = true;
      W.normalizeFavoritePair();
      return {
        groups: W.groupRows(W.state.favDoc),
        records: W.rows(W.state.favDoc, "dvbs_video_list", ["name", "fav"]),
        edited: W.state.favoriteOrderEdited,
      };
    });
    assert.deepEqual(result, { groups: ["Nine:1", "Two:2"], records: ["S2:1", "S1:2"], edited: false });
  });

  test("repeated or missing group numbers keep the document order; the first group of a number takes its records", async () => {
    const groups = [["A", "2"], ["B", "2"], ["C"], ["Zero", "0"]];
    await loadLists(ctx.page, {
      channel: mainXml({ tv: [service(1), service(2), service(3)], groups }),
      fav: favXml({ groups, tv: [service(1, { fav: "2" }), service(2, { fav: "3" }), service(3, { fav: "0" })] }),
    });
    const result = await ctx.page.evaluate(() => {
      W.normalizeFavoritePair();
      return { groups: W.groupRows(W.state.favDoc), records: W.rows(W.state.favDoc, "dvbs_video_list", ["name", "fav"]) };
    });
    // "0" marks a record in no group: it is not moved into the group that was numbered 0.
    assert.deepEqual(result, { groups: ["A:1", "B:2", "C:3", "Zero:4"], records: ["S3:0", "S1:1", "S2:3"] });
  });

  test("without a favourites list nothing changes", async () => {
    await loadLists(ctx.page, { channel: mainXml({ tv: [service(1, { fav: "5" })] }) });
    const result = await ctx.page.evaluate(() => {
      return { counts: W.normalizeFavoritePair(), markers: W.rows(W.state.channelDoc, "dvbs_video_list", ["fav"]) };
    });
    assert.deepEqual(result, {
      counts: { renumbered: 0, duplicatesRemoved: 0, membershipChanges: 0, canonicalizedMain: 0, multiGroupMemberships: 0 },
      markers: ["5"],
    });
  });
});

describe("keeping the pair normalised after each edit", () => {
  // Each edit passes only over the services it touched; a pass over the whole pair afterwards must then
  // find nothing left to change.
  const actions = [
    ["rename a favourite service", () => W.editChannel(W.mainOf("S1"), W.fieldsOf(W.mainOf("S1"), { name: "Renamed" }))],
    ["give a favourite service another SID", () => W.editChannel(W.mainOf("S3"), W.fieldsOf(W.mainOf("S3"), { sid: "99" }))],
    [
      "duplicate the marked record of a service, then a pass",
      () => {
        W.copyChannels([W.mainOf("S4").node]);
        W.normalizeFavoritePair();
      },
    ],
    [
      "point the favourite at the other record of a service",
      () => {
        W.state.tv.filter((m) => m.name === "S2")[1].node.setAttribute("lcn", "2");
        W.state.tv.filter((m) => m.name === "S2")[0].node.setAttribute("lcn", "22");
        W.normalizeFavoritePair();
      },
    ],
    ["delete a favourite service", () => W.deleteChannels([W.mainOf("S5").node])],
    ["move a record to another group", () => W.moveToGroup([W.favOf("S2", "2")], [], W.state.favGroups[0], false)],
    ["add main channels to a group", () => W.addToGroup([W.mainOf("S6"), W.mainOf("S4")], [], W.state.favGroups[1], false)],
    ["add a channel to a group without records of its type", () => W.addToGroup([W.mainOf("S6")], [], W.state.favGroups[2], false)],
    ["remove a record", () => W.removeRecords([W.favOf("S6", "2").node])],
    ["order a group's records", () => W.orderGroupRecords(W.state.favGroups[0], "tv", W.groupRecordModels(W.state.favGroups[0]).filter((m) => m.type === "tv").reverse())],
    ["rename a group", () => W.renameGroup(W.state.favGroups[1], "Films")],
    ["delete a group", () => W.deleteGroup(W.state.favGroups[0])],
    ["change a radio favourite's frequency", () => W.editChannel(W.mainOf("S7"), W.fieldsOf(W.mainOf("S7"), { freq: "11494" }))],
  ];

  test("after every edit of a table, a whole pass changes nothing", async () => {
    const groups = [["News", "1"], ["Sport", "2"], ["Kids", "3"]];
    await loadLists(ctx.page, {
      channel: mainXml({
        groups,
        tv: [service(1), service(2), service(2, { lcn: "20", default_id: "20" }), service(3), service(4), service(5), service(6)],
        radio: [service(7)],
      }),
      fav: favXml({
        groups,
        tv: [service(1, { fav: "1" }), service(3, { fav: "1" }), service(2, { fav: "2" }), service(4, { fav: "2" }), service(5, { fav: "2" }), service(1, { fav: "3" })],
        radio: [service(7, { fav: "2" })],
      }),
    });
    const mismatches = await ctx.page.evaluate((steps) => {
      W.normalizeFavoritePair({ rebuild: true });
      W.mainOf = (name) => W.state.tv.concat(W.state.radio).find((m) => m.name === name);
      W.favOf = (name, group) => W.state.favChannels.find((m) => m.name === name && m.fav === group);
      W.fieldsOf = (m, changes) => ({ name: m.name, angle: m.angle, freq: m.freq, sr: m.sr, polar: m.polar, sid: m.sid, hd: "0", ...changes });
      const texts = () => W.serialize(W.state.channelDoc) + W.serialize(W.state.favDoc);
      const found = [];
      for (const [label, source] of steps) {
        (0, eval)(source)();
        W.rebuildModels();
        const edited = texts();
        W.normalizeFavoritePair({ rebuild: true });
        if (texts() !== edited) found.push(label);
      }
      return found;
    }, actions.map(([label, action]) => [label, String(action)]));
    assert.deepEqual(mismatches, []);
  });
});

describe("the same favourite in a group", () => {
  test("is the same service, or, without an identity, the same name on the same satellite and of the same type", async () => {
    const groups = [["News", "1"]];
    // Markers made from nothing have neither frequency nor service id.
    const marker = (attrs) => service(0, { name: "NEWS", freq: "00000", ...attrs });
    await loadLists(ctx.page, {
      channel: mainXml({
        groups,
        tv: [
          service(1, { name: "Renamed" }),
          service(2, { name: "S3" }),
          marker({ name: "news", polar: "V" }),
          marker({ angel: "13.0E" }),
          service(5, { name: "NEWS" }),
        ],
        radio: [marker({})],
      }),
      fav: favXml({ groups, tv: [service(1, { fav: "1" }), service(3, { fav: "1" }), marker({ fav: "1" })] }),
    });
    const found = await ctx.page.evaluate(() => {
      const group = W.state.favGroups[0];
      const models = W.state.tv.concat(W.state.radio);
      const conflicts = W.existingFavoriteConflicts(models, group);
      return {
        conflicts: conflicts.map((m) => m.name),
        records: W.addToGroup(models, conflicts, group, true),
        order: W.rows(W.state.favDoc, "dvbs_video_list", ["name", "service_id", "angel"]),
      };
    });
    // S3 under another SID is another service; the marker on 13.0E, the radio marker and a service named
    // NEWS are other favourites. The group's own records move to the end after the copies.
    assert.deepEqual(found, {
      conflicts: ["Renamed", "news"],
      records: 2,
      order: ["S3:3:19.2E", "S3:2:19.2E", "NEWS:0:13.0E", "NEWS:5:19.2E", "S1:1:19.2E", "NEWS:0:19.2E"],
    });
  });
});

describe("primary markers", () => {
  test("of two main records of one service, the one the first favourite points at carries the mask", async () => {
    const groups = [["News", "1"], ["Sport", "2"]];
    await loadLists(ctx.page, {
      channel: mainXml({
        groups,
        tv: [
          service(1, { lcn: "1", default_id: "10", fav: "0" }),
          service(1, { lcn: "2", default_id: "20", fav: "6" }),
          service(2, { fav: "4" }),
        ],
      }),
      fav: favXml({
        groups,
        tv: [service(1, { lcn: "1", default_id: "10", fav: "1" }), service(1, { lcn: "2", default_id: "20", fav: "2" })],
      }),
    });
    const result = await ctx.page.evaluate(() => {
      const counts = W.syncMainPrimaryFavoriteMarkers();
      return { counts, markers: W.rows(W.state.channelDoc, "dvbs_video_list", ["lcn", "fav"]) };
    });
    assert.deepEqual(result, {
      counts: { membershipChanges: 3, canonicalizedMain: 2, multiGroupMemberships: 1 },
      markers: ["1:3", "2:0", "2:0"],
    });
  });

  test("the canonical record is chosen by lcn and default_id, then default_id, then lcn, then first", async () => {
    const cases = [
      [{ lcn: "3", default_id: "30" }, "30"],
      [{ lcn: "3", default_id: "20" }, "20"],
      [{ lcn: "3", default_id: "99" }, "30"],
      [{ lcn: "9", default_id: "99" }, "10"],
    ];
    const groups = [["News", "1"]];
    const channel = mainXml({
      groups,
      tv: [service(1, { lcn: "1", default_id: "10" }), service(1, { lcn: "2", default_id: "20" }), service(1, { lcn: "3", default_id: "30" })],
    });
    for (const [favorite, carrier] of cases) {
      await loadLists(ctx.page, { channel, fav: favXml({ groups, tv: [service(1, { ...favorite, fav: "1" })] }) });
      const chosen = await ctx.page.evaluate(() => {
        const { marked } = W.expectedMainFavoriteMarkers();
        const model = W.preferredMainModelForFavoriteNode(W.state.favChannels[0].node);
        return {
          marked: [...marked.keys()].map((node) => node.getAttribute("default_id")),
          preferred: model.node.getAttribute("default_id"),
        };
      });
      assert.deepEqual(chosen, { marked: [carrier], preferred: carrier }, JSON.stringify(favorite));
    }
  });

  test("memberships follow the group order, numbers of no group last", async () => {
    const groups = [["Sport", "2"], ["News", "1"], ["Late", "2"]];
    await loadLists(ctx.page, {
      channel: mainXml({ tv: [service(1)], groups }),
      fav: favXml({ groups, tv: [service(1, { fav: "9" }), service(1, { fav: "1" }), service(1, { fav: "2" }), service(1, { fav: "0" })] }),
    });
    const result = await ctx.page.evaluate(() => ({
      order: [...W.favoriteGroupOrder()],
      groups: [...W.collectFavoriteMembershipsFromDoc().values()].map((entry) => entry.groups),
    }));
    // Number 2 is used twice and keeps its later position.
    assert.deepEqual(result, { order: [[2, 2], [1, 1]], groups: [[1, 2, 9]] });
  });
});

describe("matching a favourite to its main record", () => {
  test("exactly by key, else by SID, angle, frequency and name in that order", async () => {
    await loadLists(ctx.page, {
      channel: mainXml({
        tv: [
          service(100, { name: "Alpha One", freq: "11362" }),
          service(100, { name: "Gamma", freq: "11500" }),
          service(300, { name: "", freq: "10000" }),
          service(100, { name: "Delta", freq: "11362", symbolrate: "27500" }),
        ],
        radio: [service(200, { name: "Beta", freq: "11000" })],
      }),
    });
    const cases = [
      ["exact key", "tv", { service_id: "100", freq: "11362", symbolrate: "27500", name: "x" }, "Delta"],
      ["SID, angle and frequency before SID, angle and name", "tv", { service_id: "100", freq: "11362", symbolrate: "1", name: "Gamma" }, "Alpha One"],
      ["SID, angle and name", "tv", { service_id: "100", freq: "12000", name: "  GAMMA " }, "Gamma"],
      ["SID and frequency", "tv", { service_id: "100", angel: "28.2E", freq: "11500", name: "x" }, "Gamma"],
      ["name and angle", "tv", { service_id: "999", freq: "1", name: "alpha   one" }, "Alpha One"],
      ["an empty name never matches by name", "tv", { service_id: "999", freq: "1", name: "" }, null],
      ["only the records of its own type", "tv", { service_id: "200", freq: "11000", name: "Beta" }, null],
      ["a radio favourite finds radio records", "radio", { service_id: "200", freq: "11000", symbolrate: "1", name: "x" }, "Beta"],
    ];
    const results = await ctx.page.evaluate((cases) => {
      const index = W.buildRelaxedFavoriteIndex();
      const doc = W.parseXml("<LIST><dvbs_video_list/><dvbs_radio_list/></LIST>", "test");
      return cases.map(([, type, attrs]) => {
        const node = doc.createElement("channel");
        const base = { signal_type: "satellite", angel: "19.2E", tuner_id: "0", freq: "", symbolrate: "22000", polar: "H", network_id: "1", stream_id: "1079" };
        for (const [name, value] of Object.entries({ ...base, ...attrs })) node.setAttribute(name, value);
        doc.getElementsByTagName(type === "radio" ? "dvbs_radio_list" : "dvbs_video_list")[0].appendChild(node);
        return W.relaxedMainModelForFavorite(node, type, index)?.name ?? null;
      });
    }, cases);
    assert.deepEqual(
      results.map((name, i) => [cases[i][0], name]),
      cases.map(([label, , , expected]) => [label, expected]),
    );
  });
});
