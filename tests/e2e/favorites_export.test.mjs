// Favourites built in the view by dragging, then written out: the receiver pair's favourite order is
// the order made in the view.
import assert from "node:assert/strict";
import { test } from "node:test";
import { useServiceWithDialogs, statusStarts } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { channelRows, openPage } from "./files_fixture.mjs";
import { favXml, mainXml, service } from "./favorites_fixture.mjs";
import { channel, compact } from "./chl_fixture.mjs";
import { buildDatabase, dvb, favRow, lnbRow, query, satRow, svcRow, tpRow } from "./nsvc_fixture.mjs";

const ctx = useServiceWithDialogs({ openPage, resetPage: resetToStart });
const { dialogs } = ctx;

const availableRow = (i) => `#availableFavList .fav-row[data-row="${i}"] .fav-name`;
const currentRow = (i) => `#currentFavList .fav-row[data-row="${i}"] .fav-name`;

// S3 and S1 dragged from the available channels onto the first group, then S3 dragged above S1.
async function buildGroupByDragging(page) {
  await page.click('.tab[data-view="favorites"]');
  await page.click(availableRow(0));
  await page.click(availableRow(2), { modifiers: ["Control"] });
  await page.dragAndDrop(availableRow(2), '#favGroupList .fav-group[data-group="0"]');
  await page.waitForFunction(() => document.getElementById("currentFavCount").textContent === "2 channels");
  await page.click(currentRow(1));
  await page.dragAndDrop(currentRow(1), currentRow(0));
  return page.$$eval("#currentFavList .fav-name", (names) => names.map((n) => n.textContent));
}

// A new group holding S2, then the groups put in name order with "Apply groups".
async function addGroupAndSort(page) {
  await page.click("#addFavGroupBtn");
  const added = await page.evaluate(() => W.state.favGroups.length - 1);
  await page.click(availableRow(1));
  await page.dragAndDrop(availableRow(1), `#favGroupList .fav-group[data-group="${added}"]`);
  await page.selectOption("#favGroupSort", "name-asc");
  await page.click("#applyFavGroupSortBtn");
}

async function open(name, loaded = `${name} loaded`) {
  dialogs.answer(name);
  await ctx.page.click("#openChannelBtn");
  await statusStarts(ctx.page, loaded);
}

// A group added and the groups sorted, saved again with `save`, then the saved file opened with
// `reopen`: the same groups in the same order, with the same members (in the same order where the
// format keeps an order inside a group).
async function groupsSurviveReopening(save, reopen, { memberOrder = true } = {}) {
  await addGroupAndSort(ctx.page);
  const members = (groups) => (memberOrder ? groups : groups.map(([name, names]) => [name, names.slice().sort()]));
  const built = await groupsNow(ctx.page);
  assert.deepEqual(built.map(([name]) => name), built.map(([name]) => name).slice().sort((a, b) => a.localeCompare(b, undefined, { numeric: true, sensitivity: "base" })));
  await save();
  await ctx.page.evaluate(() => W.resetWorkspace({ silent: true }));
  await reopen();
  await ctx.page.click('.tab[data-view="favorites"]');
  assert.deepEqual(members(await groupsNow(ctx.page)), members(built));
}

// Each group's name and its members' names, in order.
const groupsNow = (page) =>
  page.evaluate(() => W.state.favGroups.map((group) => [group.name, W.state.favChannels.filter((m) => m.fav === group.number).map((m) => m.name)]));

test("an XML pair exports with the favourites in the order made by dragging", async () => {
  const groups = [["News", "1"]];
  dialogs.write("channel_list.xml", mainXml({ groups, tv: [1, 2, 3, 4].map((sid) => service(sid, { fav: "0" })) }));
  dialogs.write("fav_list.xml", favXml({ groups, tv: [] }));
  for (const name of ["channel_list.xml", "fav_list.xml"]) {
    dialogs.answer(name);
    await ctx.page.click("#openChannelBtn");
    await statusStarts(ctx.page, `${name} loaded`);
  }
  assert.deepEqual(await buildGroupByDragging(ctx.page), ["S3", "S1"]);

  dialogs.answer("out/channel_list.xml", "out/fav_list.xml");
  await ctx.page.click("#exportBtn");
  await statusStarts(ctx.page, "Device pair exported");
  // The favourite slots of the main list (first and third, keeping their numbers) now hold S3 then S1,
  // each with group 1's mask.
  assert.deepEqual(channelRows(dialogs.read("out/channel_list.xml").toString("utf8")), ["S3|1|1", "S2|2|0", "S1|3|1", "S4|4|0"]);
  assert.deepEqual(channelRows(dialogs.read("out/fav_list.xml").toString("utf8")), ["S3|1|1", "S1|3|1"]);

  await groupsSurviveReopening(
    async () => {
      dialogs.answer("again/channel_list.xml", "again/fav_list.xml");
      await ctx.page.click("#exportBtn");
      await statusStarts(ctx.page, "Device pair exported");
    },
    async () => {
      await open("again/channel_list.xml", "channel_list.xml loaded");
      await open("again/fav_list.xml", "fav_list.xml loaded");
    },
  );
});

test("a CHL/BIN list saves the group built by dragging in its own file, in that order", async () => {
  const records = [
    { Type: "index", Ver: 2, Sat: 1, TP: 1, FAV: 2, ChTV: 4, CHRadio: 0 },
    { Type: "sat", Index: 0, Name: "Astra", Angle: 192, Band: "KU" },
    { Type: "tp", Index: 0, SatIndex: 0, Freq: 11362, SR: 22000, Pol: "H", FEC: "3/4", msIsid: 0, msTp: 0, plsNumber: 0 },
    { Type: "fav", Index: 0, Name: "News", TVChs: [], RadioChs: [] },
    { Type: "fav", Index: 1, Name: "Sport", TVChs: ["0-102"], RadioChs: [] },
    ...["S1", "S2", "S3", "S4"].map((name, i) => channel(name, i, 0, 101 + i)),
  ];
  dialogs.write("LIST.CHL", Buffer.from(compact(records).join("\n")));
  dialogs.answer("LIST.CHL");
  await ctx.page.click("#openChannelBtn");
  await statusStarts(ctx.page, "LIST.CHL loaded");
  assert.deepEqual(await buildGroupByDragging(ctx.page), ["S3", "S1"]);

  dialogs.answer("LIST.CHL");
  await ctx.page.click("#saveBtn");
  await statusStarts(ctx.page, "CHL/BIN saved");
  const saved = dialogs.read("LIST.CHL").toString("utf8").split("\n").map((line) => JSON.parse(line));
  assert.deepEqual(
    saved.filter((record) => record.Type === "fav").map((record) => [record.Name, record.TVChs]),
    [["News", ["0-103", "0-101"]], ["Sport", ["0-102"]]],
  );

  await groupsSurviveReopening(
    async () => {
      dialogs.answer("LIST.CHL");
      await ctx.page.click("#saveBtn");
      await statusStarts(ctx.page, "CHL/BIN saved");
    },
    () => open("LIST.CHL"),
  );
});

test("an NSVC database saves the group built by dragging as its services' favourite bits", async () => {
  const file = dialogs.file("list.nsvc");
  buildDatabase(file, [
    lnbRow({ id: 0 }),
    satRow({ id: 0, name: dvb("Astra"), angle: 192 }),
    tpRow({ id: 10, sat: 0, freq: 11362, sr: 22000 }),
    favRow(0, dvb("News")),
    favRow(1, dvb("Sport")),
    ...["S1", "S2", "S3", "S4"].map((name, i) => svcRow({ id: i + 1, idx: i, tp: 10, sid: 101 + i, name: dvb(name), fav: i === 1 ? 2 : 0 })),
  ]);
  dialogs.answer("list.nsvc");
  await ctx.page.click("#openChannelBtn");
  await statusStarts(ctx.page, "list.nsvc loaded");
  assert.deepEqual(await buildGroupByDragging(ctx.page), ["S3", "S1"]);

  dialogs.answer("list.nsvc");
  await ctx.page.click("#saveBtn");
  await statusStarts(ctx.page, "NSVC saved");
  assert.deepEqual(query(file, "SELECT svc_id, svc_favorite_index FROM _svcInfo ORDER BY id"), [
    ["101", "1"],
    ["102", "2"],
    ["103", "1"],
    ["104", "0"],
  ]);

  await groupsSurviveReopening(
    async () => {
      dialogs.answer("list.nsvc");
      await ctx.page.click("#saveBtn");
      await statusStarts(ctx.page, "NSVC saved");
    },
    () => open("list.nsvc"),
    // A database keeps a service's groups as bits: the order inside a group is the list's.
    { memberOrder: false },
  );
});
