// An NSVC database opened through the dialog, edited, saved, and read back with SQLite.
import assert from "node:assert/strict";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { fakeDialogs } from "../support/fake_dialogs.mjs";
import { buildDatabase, dvb, favRow, lnbRow, openReadyPage, query, satRow, svcRow, tpRow } from "./nsvc_fixture.mjs";

const utf16 = (text) => Buffer.concat([Buffer.from([0x11]), Buffer.from(text, "utf16le").swap16()]);

// Selectors 0x05, 0x10, 0x11 and 0x15, trailing zero bytes, an emphasis byte and a bell character.
const FIXTURE = [
  lnbRow({ id: 0, diseqc: 1 }),
  lnbRow({ id: 1, low: 9750, high: 10750, diseqc: 2 }),
  satRow({ id: 1, name: dvb([0x15, ...Buffer.from("Astra")]), angle: 192, lnb1: 0, lnb2: 0, sort: 0 }),
  satRow({ id: 2, name: dvb("Hotbird"), angle: 130, lnb1: 1, lnb2: 1, sort: 1, used: 0 }),
  satRow({ id: 3, name: dvb([0x10, 0x00, 0x05, ...Buffer.from("Atlantic")]), angle: 3300, lnb1: 0, lnb2: 1, sort: 2 }),
  tpRow({ id: 10, sat: 1, freq: 11362, sr: 22000, name: dvb(utf16("TP A")) }),
  tpRow({ id: 11, sat: 1, freq: 12188, sr: 27500, polar: 1 }),
  tpRow({ id: 12, sat: 2, freq: 11034, sr: 27500, polar: 1 }),
  tpRow({ id: 13, sat: 3, freq: 10722, sr: 29900 }),
  favRow(0, dvb([0x15, ...Buffer.from("News")])),
  favRow(1, dvb("Sport")),
  favRow(2, dvb("Music")),
  svcRow({ id: 1, idx: 0, tp: 10, sid: 101, name: dvb([0x05, ...Buffer.from("Alpha")]), fav: 1, provider: dvb([0x15, ...Buffer.from("Prov")]) }),
  svcRow({ id: 2, idx: 1, tp: 10, sid: 102, name: dvb([0x15, ...Buffer.from("Beta"), 0, 0]), fav: 3 }),
  svcRow({ id: 3, idx: 2, tp: 11, sid: 103, name: dvb([0x05, ...Buffer.from("News"), 0x86, ...Buffer.from("Today")]) }),
  svcRow({ id: 4, idx: 3, tp: 12, sid: 104, name: dvb("Bell\u0007Ring"), fav: 2 }),
  svcRow({ id: 5, idx: 0, type: 1, tp: 13, sid: 105, name: dvb(utf16("Radio Ü")), fav: 4 }),
  svcRow({ id: 6, idx: 4, tp: 13, sid: 106, name: dvb("Gamma"), fav: -1 }),
  "UPDATE sqlite_sequence SET seq=50 WHERE name='_svcInfo';",
  "INSERT INTO receiver_extra VALUES('model', X'00FF10'), ('region', 'EU');",
];

let dir, dialog;
const fixture = () => path.join(dir, "receiver.nsvc");
const saved = () => path.join(dir, "saved.nsvc");

before(() => {
  dir = mkdtempSync(path.join(tmpdir(), "orv-nsvc-"));
  buildDatabase(fixture(), FIXTURE);
  copyFileSync(fixture(), path.join(dir, "pristine.nsvc"));
  dialog = fakeDialogs();
});

const ctx = useServiceAndBrowser({ env: () => dialog.env, openPage: openReadyPage });

after(() => {
  if (dir) rmSync(dir, { recursive: true, force: true });
  dialog?.cleanup();
});

async function openThroughDialog(file) {
  dialog.always(file);
  await ctx.page.click("#openChannelBtn");
  await ctx.page.waitForFunction(() => /loaded ·|failed/i.test(document.getElementById("statusText").textContent));
  return ctx.page.evaluate(() => document.getElementById("statusText").textContent);
}

// The workspace as texts: both documents written out, and each group's members by name.
function workspaceTexts() {
  return ctx.page.evaluate(async () => {
    const { state } = await import("/app/workspace/state.js");
    const { serialize } = await import("/app/workspace/xml.js");
    const members = {};
    for (const record of state.favDoc.querySelectorAll("channel")) {
      (members[record.getAttribute("fav")] ??= []).push(record.getAttribute("name"));
    }
    return { channel: serialize(state.channelDoc), fav: serialize(state.favDoc), members };
  });
}

test("open, rename, move a favourite, save, and the database keeps everything else", async () => {
  assert.equal(await openThroughDialog(fixture()), "receiver.nsvc loaded · NSVC SQLite");

  const opened = await ctx.page.evaluate(async () => {
    const { state } = await import("/app/workspace/state.js");
    const names = (selector) => Array.from(state.channelDoc.querySelectorAll(selector), (n) => n.getAttribute("name"));
    const groups = Array.from(state.favDoc.querySelectorAll("dvbs_video_list > channel, dvbs_radio_list > channel"), (n) =>
      [n.getAttribute("name"), n.getAttribute("fav"), n.getAttribute("orv_nsvc_group_id")].join("/"),
    );
    return {
      format: state.format,
      sats: Array.from(state.channelDoc.querySelectorAll("sat"), (s) => [s.getAttribute("name"), s.getAttribute("angle"), s.getAttribute("LNB2"), s.getAttribute("DiSeqc"), s.getAttribute("selected")].join("/")),
      tpNames: Array.from(state.channelDoc.querySelectorAll("TP"), (t) => t.getAttribute("orv_nsvc_name")),
      tv: names("dvbs_video_list > channel"),
      radio: names("dvbs_radio_list > channel"),
      groups,
    };
  });
  assert.equal(opened.format, "nsvc-sqlite");
  assert.deepEqual(opened.sats, ["Astra/19.2E/10600/1/1", "Hotbird/13.0E/10750/2/0", "Atlantic/30.0W/10600/1/1"]);
  assert.deepEqual(opened.tpNames, ["TP A", "", "", ""]);
  // The bell character is removed by the repair after opening; U+0086 is a character XML allows.
  assert.deepEqual(opened.tv, ["Alpha", "Beta", "News\u0086Today", "BellRing", "Gamma"]);
  assert.deepEqual(opened.radio, ["Radio Ü"]);
  assert.deepEqual(opened.groups.sort(), [
    "Alpha/1/0", "BellRing/2/1", "Beta/1/0", "Beta/2/1", "Gamma/1/0", "Gamma/2/1", "Gamma/3/2", "Radio Ü/3/2",
  ]);

  await ctx.page.evaluate(async () => {
    const { state } = await import("/app/workspace/state.js");
    const { pushHistory } = await import("/app/workspace/history.js");
    const { markDirty, rebuildModels } = await import("/app/workspace/models.js");
    const { normalizeFavoritePair } = await import("/app/workspace/favorite_normalize.js");
    pushHistory("Edit");
    // A rename changes the main record and its favourites copies alike.
    for (const doc of [state.channelDoc, state.favDoc]) {
      for (const node of doc.querySelectorAll('channel[name="Alpha"]')) node.setAttribute("name", "Alpha Plus");
    }
    const betaInSport = Array.from(state.favDoc.querySelectorAll("dvbs_video_list > channel")).find(
      (n) => n.getAttribute("name") === "Beta" && n.getAttribute("fav") === "2",
    );
    betaInSport.setAttribute("fav", "3");
    normalizeFavoritePair();
    markDirty("both", "Edited");
    rebuildModels();
  });
  const edited = await workspaceTexts();

  dialog.always(saved());
  await ctx.page.click("#saveBtn");
  await ctx.page.waitForFunction(() => /NSVC saved|failed|review/i.test(document.getElementById("statusText").textContent));
  assert.equal(await ctx.page.evaluate(() => document.getElementById("statusText").textContent), "NSVC saved · saved.nsvc");

  const out = saved();
  assert.deepEqual(query(out, "PRAGMA integrity_check"), [["ok"]]);
  const extra = "SELECT k, hex(v), typeof(v) FROM receiver_extra";
  assert.deepEqual(query(out, extra), query(fixture(), extra));
  const lnbs = "SELECT * FROM _lnbInfo";
  assert.deepEqual(query(out, lnbs), query(fixture(), lnbs));
  assert.deepEqual(query(out, "SELECT seq FROM sqlite_sequence WHERE name='_svcInfo'"), [["6"]]);

  const hex = (text) => Buffer.from(text, "latin1").toString("hex").toUpperCase();
  assert.deepEqual(query(out, "SELECT id, svc_idx, hex(svc_name), svc_favorite_index, hex(svc_url), hex(svc_tvgid) FROM _svcInfo ORDER BY id"), [
    // Renamed in plain ASCII: the 0x05 selector stays. Unchanged names keep their exact bytes.
    ["1", "0", "05" + hex("Alpha Plus"), "1", "156874747000", hex("tvg.1")],
    ["2", "1", "15" + hex("Beta") + "0000", "5", "156874747000", hex("tvg.2")],
    ["3", "2", "05" + hex("News") + "86" + hex("Today"), "0", "156874747000", hex("tvg.3")],
    ["4", "3", hex("Bell\u0007Ring"), "2", "156874747000", hex("tvg.4")],
    ["5", "0", "11" + Buffer.from("Radio Ü", "utf16le").swap16().toString("hex").toUpperCase(), "4", "156874747000", hex("tvg.5")],
    // -1 stood for every group; the mask is rebuilt from the three groups there are.
    ["6", "4", hex("Gamma"), "7", "156874747000", hex("tvg.6")],
  ]);
  const names = "SELECT id, hex(sat_name), sat_angle, sat_lnbidx_1st_tuner, sat_lnbidx_2nd_tuner FROM _satInfo ORDER BY id";
  assert.deepEqual(query(out, names), query(fixture(), names));
  const tps = "SELECT id, tp_sat_index, tp_frequency, tp_symbol_rate, tp_polar_qam, hex(tp_name), tp_ts_id FROM _tpInfo ORDER BY id";
  assert.deepEqual(query(out, tps), query(fixture(), tps));
  const favs = "SELECT id, hex(fav_name) FROM _favName ORDER BY id";
  assert.deepEqual(query(out, favs), query(fixture(), favs));

  // The saved database opens into the same workspace.
  assert.equal(await openThroughDialog(out), "saved.nsvc loaded · NSVC SQLite");
  const reopened = await workspaceTexts();
  assert.deepEqual(reopened.members, edited.members);
  // A moved record keeps the group id it was read with until the next open, and masks are rebuilt on saving.
  const withoutGroupIds = (text) => text.replace(/ orv_nsvc_group_id="\d+"/g, "");
  assert.equal(withoutGroupIds(reopened.fav), withoutGroupIds(edited.fav));
  const withoutMasks = (text) => text.replace(/ fav="-?\d+"/g, "");
  assert.equal(withoutMasks(reopened.channel), withoutMasks(edited.channel));
});

test("a cancelled save leaves the workspace's file name and writes nothing", async () => {
  assert.equal(await openThroughDialog(fixture()), "receiver.nsvc loaded · NSVC SQLite");
  dialog.always(null);
  const result = await ctx.page.evaluate(async () => {
    const { state } = await import("/app/workspace/state.js");
    const { saveNsvcFile } = await import("/app/commands/nsvc_files.js");
    try {
      await saveNsvcFile("other.nsvc");
      return "saved";
    } catch (error) {
      return `${error.name}: ${error.message} · ${state.channelFileName}`;
    }
  });
  assert.equal(result, "AbortError: Save cancelled · receiver.nsvc");
  assert.deepEqual(query(fixture(), "PRAGMA integrity_check"), [["ok"]]);
  assert.deepEqual(query(fixture(), "SELECT count(*) FROM _svcInfo"), [["6"]]);
});

// Real lists hold services that share transponder and service id; each keeps its own groups.
test("a save without edits leaves every service's favourite mask as it was", async () => {
  const twins = path.join(dir, "twins.nsvc");
  buildDatabase(twins, [
    lnbRow({ id: 0 }),
    satRow({ id: 1, name: dvb("Astra"), angle: 192 }),
    tpRow({ id: 10, sat: 1, freq: 11362, sr: 22000 }),
    favRow(0, dvb("News")),
    favRow(1, dvb("Sport")),
    favRow(2, dvb("Music")),
    svcRow({ id: 1, idx: 0, tp: 10, sid: 101, name: dvb("Alpha"), fav: 1 }),
    svcRow({ id: 2, idx: 1, tp: 10, sid: 101, name: dvb("Alpha"), fav: 2 }),
    svcRow({ id: 3, idx: 2, tp: 10, sid: 101, name: dvb("Alpha East"), fav: 6 }),
    svcRow({ id: 4, idx: 3, tp: 10, sid: 102, name: dvb("Beta"), fav: 0 }),
    svcRow({ id: 5, idx: 4, tp: 10, sid: 103, name: dvb("Gamma"), fav: 4 }),
    svcRow({ id: 6, idx: 5, tp: 10, sid: 103, name: dvb("Gamma"), fav: 4 }),
  ]);
  // Nothing to repair: both services of a pair are members in their own right.
  assert.equal(await openThroughDialog(twins), "twins.nsvc loaded · NSVC SQLite");
  dialog.always(saved());
  await ctx.page.click("#saveBtn");
  await ctx.page.waitForFunction(() => /NSVC saved|failed|review/i.test(document.getElementById("statusText").textContent));
  const masks = "SELECT id, svc_favorite_index FROM _svcInfo ORDER BY id";
  assert.deepEqual(query(saved(), masks), query(twins, masks));
});

// An LNB row may store 0 where the page shows the usual 9750 and 10600; what the user did not change goes
// back as stored, so a satellite keeps its LNB row, and a new row made by an edit keeps the other values.
describe("LNB rows that store 0", () => {
  const zeros = () => path.join(dir, "zeros.nsvc");
  before(() =>
    buildDatabase(zeros(), [
      lnbRow({ id: 0, low: 0, high: 0 }),
      lnbRow({ id: 1, low: 0, high: 10750, diseqc: 2 }),
      satRow({ id: 1, name: dvb("Astra"), angle: 192, lnb1: 0, lnb2: 1, sort: 0 }),
      satRow({ id: 2, name: dvb("Hotbird"), angle: 130, lnb1: 1, lnb2: 1, sort: 1 }),
      tpRow({ id: 10, sat: 1, freq: 11362, sr: 22000 }),
      svcRow({ id: 1, idx: 0, tp: 10, sid: 101, name: dvb("Alpha") }),
    ]),
  );
  // Every save marks its satellites modified; everything else of a row is compared.
  const satellites = "SELECT id, sat_id_number, hex(sat_name), sat_angle, sat_lnbidx_1st_tuner, sat_lnbidx_2nd_tuner, sat_sort_num, sat_is_hide, sat_is_used, sat_reserved1, sat_reserved2 FROM _satInfo ORDER BY id";
  const lnbs = "SELECT * FROM _lnbInfo ORDER BY id";

  async function saveAs(file) {
    dialog.always(file);
    await ctx.page.click("#saveBtn");
    await ctx.page.waitForFunction(() => /NSVC saved|failed|review/i.test(document.getElementById("statusText").textContent));
    assert.equal(await ctx.page.evaluate(() => document.getElementById("statusText").textContent), `NSVC saved · ${path.basename(file)}`);
  }

  test("show the defaults, and an untouched save leaves the satellite and LNB rows as they were", async () => {
    assert.equal(await openThroughDialog(zeros()), "zeros.nsvc loaded · NSVC SQLite");
    const shown = await ctx.page.evaluate(async () => {
      const { state } = await import("/app/workspace/state.js");
      return Array.from(state.channelDoc.querySelectorAll("sat"), (s) => ["LNB", "LNB2", "DiSeqc"].map((a) => s.getAttribute(a)).join("/"));
    });
    assert.deepEqual(shown, ["9750/10600/0", "9750/10750/2"]);
    await saveAs(saved());
    assert.deepEqual(query(saved(), satellites), query(zeros(), satellites));
    assert.deepEqual(query(saved(), lnbs), query(zeros(), lnbs));
  });

  test("a changed DiSeqC makes a new LNB row that keeps the stored 0 the user did not change", async () => {
    assert.equal(await openThroughDialog(zeros()), "zeros.nsvc loaded · NSVC SQLite");
    await ctx.page.evaluate(async () => {
      const { state } = await import("/app/workspace/state.js");
      const { applySatellite } = await import("/app/commands/satellite_commands.js");
      state.selectedSatellite = state.satellites[1];
      applySatellite({ name: "Hotbird", angle: "13.0E", diseqc: "3", lnb1: "9750", lnb2: "10750", selected: "1" });
    });
    await saveAs(saved());
    assert.deepEqual(query(saved(), "SELECT id, sat_lnbidx_1st_tuner FROM _satInfo ORDER BY id"), [["1", "0"], ["2", "2"]]);
    assert.deepEqual(query(saved(), "SELECT id, lnb_uni_low_frequency, lnb_uni_high_frequency, lnb_diseqc10 FROM _lnbInfo ORDER BY id"), [
      ["0", "0", "0", "0"],
      ["1", "0", "10750", "2"],
      ["2", "0", "10750", "3"],
    ]);
  });
});
