// Transponder feeds in the page: loading from a file and from the published list, the preview, applying
// the new transponders in one undo step, and their records in a CHL/BIN export.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { beforeEach, describe, test } from "node:test";
import { useServiceWithDialogs, waitToast } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { installModules } from "../support/page_modules.mjs";
import { channelXml, listXml } from "../support/xml_lists.mjs";
import { baseRecords, compact } from "./chl_fixture.mjs";

const SATELLITES_XML = readFileSync(new URL("../fixtures/satellites.xml", import.meta.url), "utf8");
const SATS =
  `<sat name="Astra 1KR/1L/1M/1N" angle="19.2E"><TP freq="10744" symbolrate="22000" polar="H"/><TP freq="10758" symbolrate="22000" polar="V"/></sat>` +
  `<sat name="Hispasat" angle="30.0W"><TP freq="10730" symbolrate="30000" polar="V"/></sat>`;

// The host's fetch of the published list answered with the copy kept here.
async function openPage(context, url) {
  const page = await context.newPage();
  await page.route("**/api/fetch-openpli", (route) =>
    route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify({ ok: true, content: SATELLITES_XML, name: "satellites.xml" }) }),
  );
  await page.goto(url);
  await installModules(page);
  return page;
}

const ctx = useServiceWithDialogs({ openPage, resetPage: resetToStart });
const { dialogs } = ctx;

const tpCount = () => ctx.page.evaluate(() => W.state.channelDoc.getElementsByTagName("TP").length);
const summary = () => ctx.page.textContent("#sourcePreviewSummary");

async function confirmNext() {
  await ctx.page.waitForSelector("#confirmModal.open");
  await ctx.page.click("#confirmOk");
}

describe("feeds against a Velmora XML list", () => {
  beforeEach(async () => {
    await ctx.page.evaluate((channel) => W.loadLists({ channel }), listXml({ satellites: SATS, tv: [channelXml({ name: "One" })] }));
  });

  test("the published list for one satellite: preview, apply, save, and the apply undone in one step", async () => {
    await ctx.page.evaluate(() => W.setView("sources", true));
    await ctx.page.selectOption("#openPliSatelliteSelect", "19.2E");
    await ctx.page.click("#fetchOpenPliBtn");
    await ctx.page.waitForFunction(() => W.state.dataSourceRecords.length > 0);
    const shown = await summary();
    const [, total, fresh, existing] = /(\d+) records · (\d+) new · (\d+) existing\/near · 0 unmatched/.exec(shown).map(Number);
    assert.equal(total, fresh + existing);
    assert.equal(existing, 1, "10758 V 22000 is already in the list");
    assert.equal(await ctx.page.textContent("#sourcePreviewTitle"), "OpenPLi · Astra 1KR/1L/1M/1N");
    assert.equal(await ctx.page.textContent("#fetchOpenPliBtn"), "Fetch OpenPLi TPs");

    const before = await tpCount();
    const applying = ctx.page.click("#applyTpFeedBtn");
    await confirmNext();
    await applying;
    assert.equal(await tpCount(), before + fresh);
    assert.match(await summary(), new RegExp(`${total} records · 0 new · ${total} existing`));
    assert.equal(await ctx.page.isDisabled("#applyTpFeedBtn"), true);
    const added = await ctx.page.evaluate(() => Array.from(W.state.channelDoc.querySelectorAll('sat[angle="19.2E"] > TP')).at(-1).outerHTML);
    assert.match(added, /^<TP freq="\d+" symbolrate="\d+" polar="[HVLR]" fec="[^"]+" system="DVB-S2?"( modulation="[^"]+")?\/>$/);

    dialogs.answer("feed.xml");
    await ctx.page.click("#saveBtn");
    await ctx.page.waitForFunction(() => /saved/i.test(document.getElementById("statusText").textContent));
    const saved = dialogs.read("feed.xml").toString("utf8");
    assert.equal(saved.split("<TP ").length - 1, before + fresh);

    await ctx.page.evaluate(() => W.undo());
    assert.equal(await tpCount(), before);
  });

  test("a file of 1,500 rows: the summary counts all, the preview holds the first 1,000", async () => {
    const rows = Array.from({ length: 1500 }, (_, i) => `Astra;19.2E;${11000 + i};H;27500`);
    await ctx.page.setInputFiles("#dataSourceFallbackInput", { name: "tp.csv", mimeType: "text/csv", buffer: Buffer.from(["Satellite;Angle;Freq;Polar;SR", ...rows].join("\n")) });
    await ctx.page.waitForFunction(() => W.state.dataSourceRecords.length === 1500);
    assert.match(await summary(), /^1500 records · \d+ new/);
    const height = await ctx.page.evaluate(() => document.getElementById("sourcePreviewList").scrollHeight);
    assert.equal(height, 1000 * 44, "1,000 rows of 44 pixels, drawn or padded");
    assert.ok((await ctx.page.$$(".source-preview-row")).length < 100, "only the rows in view are drawn");
  });

  test("a file without rows and a failed fetch keep the preview as it was", async () => {
    await ctx.page.setInputFiles("#dataSourceFallbackInput", { name: "tp.csv", mimeType: "text/csv", buffer: Buffer.from("Satellite;Freq\nAstra;x") });
    await waitToast(ctx.page, "No valid transponder rows were found.");
    await ctx.page.route("**/api/fetch-openpli", (route) => route.fulfill({ status: 502, contentType: "application/json", body: '{"ok":false,"error":"OpenPLi returned HTTP 404"}' }));
    await ctx.page.evaluate(() => W.setView("sources", true));
    await ctx.page.click("#fetchOpenPliBtn");
    await waitToast(ctx.page, "OpenPLi returned HTTP 404");
    assert.equal(await ctx.page.textContent("#sourcePreviewTitle"), "No update feed loaded");
    assert.match(await ctx.page.textContent("#statusText"), /OpenPLi fetch failed/);
  });
});

test("a transponder added to a CHL/BIN project is written with its own record", async () => {
  const records = await ctx.page.evaluate(async (records) => {
    const text = records.map((r) => JSON.stringify(r)).join("\n");
    const { detectFormat, inspectChannelListBytes } = ORV_ADAPTERS;
    const decoded = inspectChannelListBytes(new TextEncoder().encode(text));
    W.adoptOpenedList(W.readChlList({ decoded, format: detectFormat(decoded.text, "list.bin"), name: "list.bin" }));
    W.setFeedRecords([{ satellite: "", angle: "19.2E", freq: 12000, symbolrate: 27500, polar: "V", fec: "", system: "DVB-S2", modulation: "8PSK", sourceFile: "f" }], "f");
    const applying = W.applyTpFeed();
    document.getElementById("confirmOk").click();
    await applying;
    return ORV_ADAPTERS.parseJsonStream(W.exportChlJsonStream(W.currentProject()));
  }, baseRecords());
  const added = records.find((r) => r.Type === "tp" && r.Freq === 12000);
  assert.deepEqual(
    { ...added, Index: undefined },
    { Type: "tp", Index: undefined, SatIndex: 0, Freq: 12000, SR: 27500, Pol: "V", FEC: "Auto", System: "DVB-S2", Modulation: "8PSK", msIsid: 0, msTp: 0, plsNumber: 0 },
  );
  assert.equal(compact(records.filter((r) => r.Type === "sat")).length, 2);
});

test("a provider URL the host refuses: the host's message, and no feed", async () => {
  await ctx.page.evaluate(() => W.setView("sources", true));
  for (const url of ["http://feed.example/tp.json", "https://localhost/tp.json", "https://[::1]/tp.json"]) {
    await ctx.page.evaluate(() => (document.getElementById("toast").textContent = ""));
    await ctx.page.fill("#liveSourceUrl", url);
    await ctx.page.click("#fetchLiveSourceBtn");
    await waitToast(ctx.page, "use an approved public HTTPS provider URL");
    assert.match(await ctx.page.textContent("#statusText"), /Live feed failed/);
  }
  assert.equal(await ctx.page.textContent("#sourcePreviewTitle"), "No update feed loaded");
});
