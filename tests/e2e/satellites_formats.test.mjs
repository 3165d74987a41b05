// Satellites and transponders edited through the views in each format: every step undoes and redoes,
// and the saved file reopens with the same satellites and transponders.
import assert from "node:assert/strict";
import { test } from "node:test";
import { useServiceWithDialogs, statusStarts } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { openPage } from "./files_fixture.mjs";
import { listContents } from "./list_contents.mjs";
import { channelXml, listXml } from "../support/xml_lists.mjs";
import { channel, compact } from "./chl_fixture.mjs";
import { buildDatabase, dvb, lnbRow, satRow, svcRow, tpRow } from "./nsvc_fixture.mjs";

const ctx = useServiceWithDialogs({ openPage, resetPage: resetToStart });
const { dialogs } = ctx;

const satelliteTexts = async () => (await listContents(ctx.page)).satellites;

async function open(name) {
  dialogs.answer(name);
  await ctx.page.click("#openChannelBtn");
  await statusStarts(ctx.page, `${name} loaded`);
}

// Add and edit a satellite, add and edit a transponder on it, drag it above the first satellite, apply
// the "West → East" sort: six steps. Answers the satellites as they stood before each step.
async function editSatellites(page) {
  const before = [];
  const step = async (action) => {
    before.push(await satelliteTexts());
    await action();
  };
  await page.click('.tab[data-view="satellites"]');
  const value = (id, text) => page.waitForFunction(([id, text]) => document.getElementById(id)?.value === text, [id, text]);
  await step(async () => {
    await page.click("#addSatBtn");
    await value("satName", "New Satellite");
  });
  await step(async () => {
    await page.fill("#satName", "Nilesat");
    await page.fill("#satAngle", "7.0W");
    await page.click("#applySatBtn");
    await value("satName", "Nilesat");
  });
  await page.click('.tab[data-view="transponders"]');
  const nile = await page.$eval("#tpSatSelect", (box) => Array.from(box.options).find((o) => o.text.startsWith("Nilesat")).value);
  await page.selectOption("#tpSatSelect", nile);
  await step(async () => {
    await page.click("#addTpBtn");
    await value("tpFreq", "00000");
  });
  await step(async () => {
    await page.fill("#tpFreq", "11747");
    await page.selectOption("#tpPol", "V");
    await page.click("#applyTpBtn");
    await value("tpFreq", "11747");
  });
  await page.click('.tab[data-view="satellites"]');
  await step(() => page.dragAndDrop("#satBody tr:last-child td:nth-child(3)", "#satBody tr:first-child td:nth-child(3)"));
  await step(async () => {
    await page.selectOption("#satSort", "orbital-ew");
    await page.click("#applySatSortBtn");
  });
  return before;
}

const FORMATS = [
  [
    "Velmora XML",
    "channel_list.xml",
    () =>
      dialogs.write(
        "channel_list.xml",
        listXml({
          satellites: `<sat name="Astra" angle="19.2E"><TP freq="11362" symbolrate="22000" polar="H"/></sat><sat name="Hotbird" angle="13.0E"><TP freq="10992" symbolrate="27500" polar="V"/></sat>`,
          tv: [channelXml({ name: "A" })],
        }),
      ),
    "Channel XML saved",
  ],
  [
    "CHL/BIN",
    "LIST.CHL",
    () =>
      dialogs.write(
        "LIST.CHL",
        Buffer.from(
          compact([
            { Type: "index", Ver: 2, Sat: 2, TP: 2, FAV: 0, ChTV: 1, CHRadio: 0 },
            { Type: "sat", Index: 0, Name: "Astra", Angle: 192, Band: "KU" },
            { Type: "sat", Index: 1, Name: "Hotbird", Angle: 130, Band: "KU" },
            { Type: "tp", Index: 0, SatIndex: 0, Freq: 11362, SR: 22000, Pol: "H", FEC: "3/4", msIsid: 0, msTp: 0, plsNumber: 0 },
            { Type: "tp", Index: 1, SatIndex: 1, Freq: 10992, SR: 27500, Pol: "V", FEC: "3/4", msIsid: 0, msTp: 0, plsNumber: 0 },
            channel("A", 0, 0, 101),
          ]).join("\n"),
        ),
      ),
    "CHL/BIN saved",
  ],
  [
    "NSVC",
    "list.nsvc",
    () =>
      buildDatabase(dialogs.file("list.nsvc"), [
        lnbRow({ id: 0 }),
        satRow({ id: 1, name: dvb("Astra"), angle: 192 }),
        satRow({ id: 2, name: dvb("Hotbird"), angle: 130 }),
        tpRow({ id: 10, sat: 1, freq: 11362, sr: 22000 }),
        tpRow({ id: 11, sat: 2, freq: 10992, sr: 27500, polar: 1 }),
        svcRow({ id: 1, idx: 0, tp: 10, sid: 101, name: dvb("A") }),
      ]),
    "NSVC saved",
  ],
];

for (const [format, name, write, saved] of FORMATS) {
  test(`${format}: satellite and transponder edits undo, redo, save and reopen alike`, async () => {
    write();
    await open(name);
    const before = await editSatellites(ctx.page);
    const edited = await satelliteTexts();
    assert.deepEqual(edited, ["Nilesat@7.0W:11747V27500", "Hotbird@13.0E:10992V27500", "Astra@19.2E:11362H22000"]);
    // Each step undone in turn, as far as the format keeps steps (eight for XML, three for the others).
    const kept = await ctx.page.evaluate(() => W.state.history.length);
    assert.equal(kept, Math.min(6, await ctx.page.evaluate(() => W.state.maxHistory)));
    for (let i = 1; i <= kept; i++) {
      await ctx.page.evaluate(() => W.undo());
      assert.deepEqual(await satelliteTexts(), before[6 - i], `undo ${i}`);
    }
    for (let i = 0; i < kept; i++) await ctx.page.evaluate(() => W.redo());
    assert.deepEqual(await satelliteTexts(), edited);

    dialogs.answer(name);
    await ctx.page.click("#saveBtn");
    await statusStarts(ctx.page, saved);
    await ctx.page.evaluate(() => W.resetWorkspace({ silent: true }));
    await open(name);
    assert.deepEqual(await satelliteTexts(), edited);
  });
}
