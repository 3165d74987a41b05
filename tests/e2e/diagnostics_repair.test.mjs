// Automatic repair on small broken lists: each counter, what it changes, and what it leaves alone.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { ASTRA, channelXml, favXml, groupsXml, listXml } from "../support/xml_lists.mjs";
import { openDiagnosticsPage } from "./diagnostics_fixture.mjs";
import { loadLists } from "./workspace_fixture.mjs";

// Every test loads its lists, or empties the workspace, first.
const ctx = useServiceAndBrowser({ openPage: openDiagnosticsPage });

const repair = (options) => ctx.page.evaluate((options) => W.autoRepairWorkspace(options), options);
const attrs = (selector, names, doc = "channelDoc") =>
  ctx.page.evaluate(
    ({ selector, names, doc }) =>
      Array.from(W.state[doc].querySelectorAll(selector), (node) => names.map((name) => node.getAttribute(name))),
    { selector, names, doc },
  );

const REPORT_ZERO = {
  sections: 0,
  names: 0,
  satellites: 0,
  transponders: 0,
  relinked: 0,
  createdTp: 0,
  favoriteLinks: 0,
  favoriteDuplicates: 0,
  groups: 0,
  xmlSanitized: 0,
  unresolved: 0,
  total: 0,
};

describe("a broken pair", () => {
  // Every counter moves: see the comment on each element.
  const channel = listXml({
    satellites:
      // names (Satellite 1), LNB "0" fixed uncounted, polar "h" (transponders), freq "0" with no source stays
      `<sat name=" " angle="19.2E" LNB="0" LNB2="10600"><TP freq="11362" symbolrate="22000" polar="h"/><TP freq="0" symbolrate="27500" polar="V"/></sat>` +
      // satellites: an angle that does not read goes to 0.0E
      `<sat name="Broken" angle="banana" LNB="9750" LNB2="10600"/>`,
    groups: null, // sections
    tv: [
      channelXml({ name: "", service_id: "7", polar: "horizontal" }), // names (Service 7), relinked (polar)
      channelXml({ name: "Lost", service_id: "8", freq: "0" }), // unresolved
      channelXml({ name: "New TP", service_id: "9", freq: "12603", polar: "V" }), // createdTp on Astra
      channelXml({ name: "Far", service_id: "10", angel: "45.0E", freq: "11000", symbolrate: "30000" }), // satellites, createdTp
      channelXml({ name: "Far 2", service_id: "11", angel: "45.0E", freq: "11000", symbolrate: "30000" }), // finds both again
    ],
    radio: null, // sections
  });
  const newTp = { name: "New TP", service_id: "9", freq: "12603", polar: "V" };
  const fav = favXml({
    // groups twice (numbered 2 and 3), names (FAV01)
    groups: `<fav favName="" numble="2"/><fav favName="Sport" numble="3"/>`,
    tv: [
      channelXml({ ...newTp, fav: "2" }), // exact
      channelXml({ ...newTp, symbolrate: "27500", fav: "2" }), // same service by SID, angle and frequency: a repeat in group 2
      channelXml({ ...newTp, symbolrate: "27500", fav: "3", orv_ref: "4-9" }), // favoriteLinks: a fresh copy, orv_ref kept
      channelXml({ ...newTp, fav: "5" }), // unresolved: group 5 does not exist
      channelXml({ name: "Ghost", service_id: "999", fav: "3" }), // unresolved: no main record
    ],
    radio: null, // sections
  });

  test("repair counts every correction and says so once", async () => {
    await loadLists(ctx.page, { channel, fav });
    const report = await repair();
    assert.deepEqual(report, {
      sections: 3,
      names: 3,
      satellites: 2,
      transponders: 1,
      relinked: 1,
      createdTp: 2,
      favoriteLinks: 1,
      favoriteDuplicates: 1,
      groups: 2,
      xmlSanitized: 0,
      unresolved: 3,
      total: 16,
    });
    const flags = await ctx.page.evaluate(() => [W.state.dirty, W.state.dirtyChannel, W.state.dirtyFav, document.getElementById("statusText").textContent]);
    assert.deepEqual(flags, [true, true, true, "Automatic repair applied (16 corrections)"]);
  });

  test("satellites, transponders and channels come out attached", async () => {
    await loadLists(ctx.page, { channel, fav });
    await repair();
    assert.deepEqual(await attrs("satellite > sat", ["name", "angle", "LNB", "orv_index", "orv_nsvc_id"]), [
      ["Satellite 1", "19.2E", "9750", null, null],
      ["Broken", "0.0E", "9750", null, null],
      ["Recovered 45.0E", "45.0E", "9750", "-1", "-1"],
    ]);
    assert.deepEqual(await attrs("sat > TP", ["freq", "symbolrate", "polar", "fec", "orv_index"]), [
      ["11362", "22000", "H", null, null],
      ["0", "27500", "V", null, null],
      ["12603", "22000", "V", "Auto", "-1"],
      ["11000", "30000", "H", "Auto", "-1"],
    ]);
    const keys = await ctx.page.evaluate(() => Array.from(W.state.channelDoc.querySelectorAll("[orv_nsvc_key]"), (n) => n.getAttribute("orv_nsvc_key")));
    assert.equal(keys.length, 3);
    assert.match(keys[0], /^tp-recovered-\d+-0$/);
    assert.match(keys[1], /^sat-recovered-\d+-1$/);
    assert.match(keys[2], /^tp-recovered-\d+-1$/);
    assert.deepEqual(await attrs("dvbs_video_list > channel", ["name", "angel", "freq", "polar", "lnb1", "lnb2"]), [
      ["Service 7", "19.2E", "11362", "H", "9750", "10600"],
      ["Lost", "19.2E", "0", "H", null, null],
      ["New TP", "19.2E", "12603", "V", "9750", "10600"],
      ["Far", "45.0E", "11000", "H", "9750", "10600"],
      ["Far 2", "45.0E", "11000", "H", "9750", "10600"],
    ]);
    const sections = await ctx.page.evaluate(() => Array.from(W.state.channelDoc.documentElement.children, (c) => c.nodeName));
    assert.deepEqual(sections, ["satellite", "fav_group", "dvbs_video_list", "dvbs_radio_list"]);
  });

  test("favourites are relinked, de-duplicated per group, renumbered and normalised", async () => {
    await loadLists(ctx.page, { channel, fav });
    await repair();
    assert.deepEqual(await attrs("fav_group > fav", ["favName", "numble"], "favDoc"), [
      ["FAV01", "1"],
      ["Sport", "2"],
    ]);
    assert.deepEqual(await attrs("fav_group > fav", ["favName", "numble"]), [
      ["FAV01", "1"],
      ["Sport", "2"],
    ]);
    assert.deepEqual(await attrs("dvbs_video_list > channel", ["name", "symbolrate", "fav", "orv_ref"], "favDoc"), [
      ["New TP", "22000", "1", null],
      ["New TP", "22000", "2", "4-9"],
      ["Ghost", "22000", "2", null],
      ["New TP", "22000", "5", null],
    ]);
    const radioLists = await ctx.page.evaluate(() => W.state.favDoc.getElementsByTagName("dvbs_radio_list").length);
    assert.equal(radioLists, 1);
  });

  test("a second repair finds nothing more to count", async () => {
    await loadLists(ctx.page, { channel, fav });
    await repair();
    assert.deepEqual(await repair(), { ...REPORT_ZERO, unresolved: 3 });
  });
});

describe("what repair leaves unmarked", () => {
  const cases = [
    ["an LNB of 0 becomes 9750", `<sat name="Astra" angle="19.2E" LNB="0" LNB2="-5"><TP freq="11362" symbolrate="22000" polar="H"/></sat>`, null, { xmlSanitized: 0 }],
    ["a control character is removed", ASTRA, "Astra\u0001 HD", { xmlSanitized: 1 }],
  ];
  for (const [name, satellites, channelName, counts] of cases) {
    test(name, async () => {
      await loadLists(ctx.page, { channel: listXml({ satellites, tv: [channelXml({ name: "Plain" })] }) });
      if (channelName) await ctx.page.evaluate((n) => W.state.tv[0].node.setAttribute("name", n), channelName);
      assert.deepEqual(await repair(), { ...REPORT_ZERO, ...counts });
      assert.equal(await ctx.page.evaluate(() => W.state.dirty), false);
      assert.deepEqual(await attrs("sat", ["LNB", "LNB2"]), [["9750", "10600"]]);
      assert.deepEqual(await ctx.page.evaluate(() => [W.state.satellites[0].lnb, W.state.satellites[0].lnb2]), ["9750", "10600"]);
      assert.equal(await ctx.page.evaluate(() => W.state.tv[0].name), channelName ? "Astra HD" : "Plain");
    });
  }

  test("a repair after an earlier one finds control characters in changed and added records", async () => {
    await loadLists(ctx.page, { channel: listXml({ satellites: ASTRA, tv: [channelXml({ name: "One" }), channelXml({ name: "Two", service_id: "2" })] }) });
    await repair();
    await ctx.page.evaluate(() => {
      W.state.tv[1].node.setAttribute("name", "Two\u0002");
      const added = W.state.tv[0].node.cloneNode(true);
      added.setAttribute("provider", "P\u0003");
      W.state.tv[0].node.parentNode.appendChild(added);
    });
    assert.equal((await repair()).xmlSanitized, 2);
    assert.deepEqual(await attrs("channel", ["name", "provider"]), [
      ["One", null],
      ["Two", null],
      ["One", "P"],
    ]);
  });

  test("a repair in steps leaves an edit made between its steps to be checked, and ends when the session does", async () => {
    const pair = {
      channel: listXml({ satellites: ASTRA, groups: groupsXml(["News"]), tv: [channelXml({ name: "One", fav: "1" }), channelXml({ name: "Two", service_id: "2" })] }),
      fav: favXml({ groups: groupsXml(["News"]), tv: [channelXml({ name: "One", fav: "1" })] }),
    };
    await loadLists(ctx.page, pair);
    const results = await ctx.page.evaluate(() => {
      const edits = [
        () => {
          W.state.tv[1].node.setAttribute("name", "Two\u0002");
          W.markDirty("channel", "renamed");
        },
        () => W.resetWorkspace({ silent: true }),
      ];
      return edits.map((edit) => {
        if (!W.state.channelDoc) return null;
        const steps = W.repairingWorkspace({ silent: true });
        steps.next();
        edit();
        W.finish(steps);
        return W.state.channelDoc ? W.validateDocuments(W.formatSteps().checkContainer).errors.map(W.validationText) : "ended";
      });
    });
    assert.equal(results[0].length, 1);
    assert.match(results[0][0], /Generated channel XML is not valid XML/);
    assert.equal(results[1], "ended");
  });

  test("a channel with frequency 0 and no transponder is unresolved and stays as it was", async () => {
    await loadLists(ctx.page, { channel: listXml({ satellites: ASTRA, tv: [channelXml({ name: "Zero", freq: "0", polar: "v" })] }) });
    assert.deepEqual(await repair(), { ...REPORT_ZERO, unresolved: 1 });
    assert.deepEqual(await attrs("channel", ["freq", "polar"]), [["0", "v"]]);
    assert.deepEqual(await attrs("TP", ["freq"]), [["11362"], ["11494"]]);
  });

  test("a later repair finds what changed since the earlier one: edited, added and unattached records, and transponders gone", async () => {
    await loadLists(ctx.page, {
      channel: listXml({ satellites: ASTRA, tv: [channelXml({ name: "One" }), channelXml({ name: "Two", service_id: "2" }), channelXml({ name: "Zero", freq: "0" })] }),
    });
    assert.deepEqual(await repair(), { ...REPORT_ZERO, unresolved: 1 });
    const steps = await ctx.page.evaluate(() => {
      const { tv } = W.state;
      const list = tv[0].node.parentNode;
      const results = [];
      // A retuned record and an added one on a transponder the list lacks; the unattached record again.
      tv[0].node.setAttribute("freq", "12000");
      const added = tv[1].node.cloneNode(true);
      added.setAttribute("freq", "12100");
      list.appendChild(added);
      results.push(W.autoRepairWorkspace());
      // Nothing changed: nothing new to count, the unattached record still counted.
      results.push(W.autoRepairWorkspace());
      // The transponder of "Two" goes: it is attached anew.
      W.state.channelDoc.querySelector('TP[freq="11362"]').remove();
      results.push(W.autoRepairWorkspace());
      return results.map((r) => [r.createdTp, r.unresolved]);
    });
    assert.deepEqual(steps, [[2, 1], [0, 1], [1, 1]]);
    assert.deepEqual(await attrs("satellite > sat > TP", ["freq"]), [["11494"], ["12000"], ["12100"], ["11362"]]);
  });

  test("channels whose angle does not read share one recovered satellite at 0.0E", async () => {
    await loadLists(ctx.page, {
      channel: listXml({
        satellites: ASTRA,
        tv: [channelXml({ name: "A", angel: "nowhere", freq: "10700" }), channelXml({ name: "B", angel: "", freq: "10800" })],
      }),
    });
    assert.deepEqual(await repair({ silent: true }), { ...REPORT_ZERO, satellites: 1, createdTp: 2, total: 3 });
    assert.deepEqual(await attrs("satellite > sat", ["name", "angle"]), [
      ["Astra", "19.2E"],
      ["Recovered 0.0E", "0.0E"],
    ]);
    assert.deepEqual(await attrs("channel", ["angel", "freq"]), [
      ["0.0E", "10700"],
      ["0.0E", "10800"],
    ]);
  });
});

test("a repair that counts nothing still leaves the models matching the normalised pair", async () => {
  const one = { name: "One", service_id: "100" };
  const two = { name: "Two", service_id: "101" };
  await loadLists(ctx.page, {
    channel: listXml({ satellites: ASTRA, groups: groupsXml(["News", "Sport"]), tv: [channelXml(one), channelXml(two)] }),
    fav: favXml({ groups: groupsXml(["News", "Sport"]), tv: [channelXml({ ...two, fav: "2" }), channelXml({ ...one, fav: "1" })] }),
  });
  assert.equal((await repair()).total, 0);
  const models = await ctx.page.evaluate(() => ({
    favourites: W.state.favChannels.map((m) => `${m.name}:${m.fav}`),
    mainMarkers: W.state.tv.map((m) => `${m.name}:${m.fav}`),
    indexed: W.state.tv.every((m) => W.state.mainModelsByKey.get(m.key).includes(m)),
    dirty: W.state.dirty,
  }));
  assert.deepEqual(models, { favourites: ["One:1", "Two:2"], mainMarkers: ["One:1", "Two:2"], indexed: true, dirty: false });
});

describe("favourites list creation", () => {
  // [case, project format, requirePair, expected favourites list name and source, or null for none]
  const cases = [
    ["an XML project without a pair demand gets none", "velmora-xml", false, null],
    ["a pair demand creates fav_list.xml", "velmora-xml", true, ["fav_list.xml", "new"]],
    ["embedded favourites are created in the project", "chl-json-stream", false, ["Embedded favorites", "embedded"]],
  ];
  for (const [name, format, requirePair, expected] of cases) {
    test(name, async () => {
      await loadLists(ctx.page, { channel: listXml({ satellites: ASTRA, tv: [channelXml({})] }), format });
      const report = await repair({ requirePair, silent: true });
      assert.equal(report.sections, expected ? 1 : 0);
      const shown = await ctx.page.evaluate(() =>
        W.state.favDoc
          ? [W.state.favFileName, W.state.source.fav, Array.from(W.state.favDoc.documentElement.children, (c) => c.nodeName).join(",")]
          : null,
      );
      assert.deepEqual(shown, expected && [...expected, "fav_group,dvbs_video_list,dvbs_radio_list"]);
    });
  }
});

describe("source records of converted lists", () => {
  test("names, positions and transponder values come from the records the elements were read from", async () => {
    await loadLists(ctx.page, {
      channel: listXml({
        satellites: `<sat name="" angle="?" LNB="9750" LNB2="10600"><TP freq="0" symbolrate="0" polar=""/><TP freq="0" symbolrate="0" polar=""/></sat>`,
        tv: [channelXml({ name: "", angel: "?", freq: "0", symbolrate: "0" }), channelXml({ name: "", angel: "?", freq: "0", symbolrate: "0", service_id: "77" })],
      }),
      format: "chl-json-stream",
    });
    const report = await ctx.page.evaluate(() => {
      const [tpA, tpB] = W.state.channelDoc.querySelectorAll("TP");
      W.setRaw(W.state.channelDoc.querySelector("sat"), { Type: "sat", Name: " Türksat ", Angle: 420 });
      W.setRaw(tpA, { Type: "tp", Freq: 11958, SR: 27500, Pol: "V" });
      W.setRaw(tpB, { frequency: 0, symbol_rate: 30000, polar_qam: 1 });
      W.setRaw(W.state.tv[0].node, { Type: "ch", Name: "  TRT 1 " });
      return W.autoRepairWorkspace({ silent: true });
    });
    assert.deepEqual(await attrs("sat", ["name", "angle"]), [["Türksat", "42.0E"]]);
    assert.deepEqual(await attrs("TP", ["freq", "symbolrate", "polar"]), [
      ["11958", "27500", "V"],
      ["0", "30000", "V"],
    ]);
    assert.deepEqual(await attrs("channel", ["name"]), [["TRT 1"], ["Service 77"]]);
    assert.deepEqual([report.names, report.satellites, report.transponders, report.unresolved], [3, 1, 5, 2]);
  });

  test("rawDisplayName takes the first field that holds text", async () => {
    const records = [
      [{ Name: " A ", name: "x" }, "A"],
      [{ Name: " ", name: { display: "B", raw_b64: "" } }, "B"],
      [{ name: "C" }, "C"],
      [{ name: 5, svc_name: "D" }, "D"],
      [{ SvcName: "E", Provider: "x" }, "E"],
      [{ Name: "\t", Provider: "F " }, "F"],
      [{ Type: "ch" }, ""],
      [null, ""],
    ];
    const names = await ctx.page.evaluate(
      (records) => {
        const doc = W.xmlDocTemplate();
        return records.map(([record]) => {
          const node = doc.createElement("channel");
          if (record) W.setRaw(node, record);
          return W.rawDisplayName(node);
        });
      },
      records,
    );
    assert.deepEqual(names, records.map(([, name]) => name));
  });
});

test("without a main list the report is all zeros", async () => {
  await ctx.page.evaluate(() => W.resetWorkspace({ silent: true }));
  assert.deepEqual(await repair(), REPORT_ZERO);
});
