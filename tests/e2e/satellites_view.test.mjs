// The Satellites and Transponders views: sorts written as receiver order, edits, duplicates and deletes
// that never touch channels, and drag reordering within one parent only.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { loadLists, openWorkspacePage } from "./workspace_fixture.mjs";
import { channelXml, listXml } from "../support/xml_lists.mjs";

const ctx = useServiceAndBrowser({ openPage: openWorkspacePage, resetPage: resetToStart });

const SATS = [
  `<sat name="Hotbird" angle="13.0E" LNB="9750" LNB2="10600" DiSeqc="0" selected="1"><TP freq="10992" symbolrate="27500" polar="V"/></sat>`,
  `<sat name="Astra" angle="19.2E" LNB="9750" LNB2="10600" DiSeqc="1" selected="0"><TP freq="11362" symbolrate="22000" polar="H"/><TP freq="11494" symbolrate="22000" polar="H"/></sat>`,
  `<sat name="Nilesat" angle="7.0W" LNB="9750" LNB2="10600" DiSeqc="2" selected="0"></sat>`,
].join("");
const lists = {
  channel: listXml({
    satellites: SATS,
    tv: [channelXml({ name: "A", service_id: "1" }), channelXml({ name: "B", service_id: "2" }), channelXml({ name: "H", service_id: "3", angel: "13.0E", freq: "10992", symbolrate: "27500", polar: "V" })],
    radio: [channelXml({ name: "R", service_id: "9", freq: "11494" })],
  }),
};

const text = (id) => ctx.page.textContent(`#${id}`);
const satNames = () => ctx.page.evaluate(() => Array.from(W.state.channelDoc.querySelectorAll("satellite > sat"), (n) => n.getAttribute("name")));
const cells = (body) => ctx.page.$$eval(`#${body} tr`, (rows) => rows.map((row) => Array.from(row.cells).slice(2).map((c) => c.textContent).join("|")));

async function show(view) {
  await loadLists(ctx.page, lists);
  await ctx.page.evaluate((view) => W.setView(view, true), view);
}

describe("satellites", () => {
  test("applying a sort on a searched list puts the hidden satellites in front; undo restores", async () => {
    await show("satellites");
    await ctx.page.fill("#satSearch", "i");
    await ctx.page.selectOption("#satSort", "orbital-ew");
    assert.deepEqual((await cells("satBody")).map((row) => row.split("|")[0]), ["Nilesat", "Hotbird"]);
    await ctx.page.click("#applySatSortBtn");
    assert.deepEqual(await satNames(), ["Astra", "Nilesat", "Hotbird"]);
    assert.equal(await text("toast"), "Satellite order applied");
    await ctx.page.evaluate(() => W.undo());
    assert.deepEqual(await satNames(), ["Hotbird", "Astra", "Nilesat"]);
  });

  test("the table shows settings, transponders and channels; deleting a satellite leaves its channels", async () => {
    await show("satellites");
    assert.deepEqual(await cells("satBody"), ["Hotbird|13.0E|9750|10600|0|YES|1|1", "Astra|19.2E|9750|10600|1|NO|2|3", "Nilesat|7.0W|9750|10600|2|NO|0|0"]);
    await ctx.page.click("#satBody tr:nth-child(2) td:nth-child(3)");
    await ctx.page.click("#deleteSatBtn");
    assert.equal(await text("confirmText"), "Delete 1 selected satellite(s), their transponders, and leave associated channels unchanged?");
    await ctx.page.click("#confirmOk");
    assert.deepEqual(await satNames(), ["Hotbird", "Nilesat"]);
    assert.equal(await ctx.page.evaluate(() => W.state.tv.length + W.state.radio.length), 4);
  });

  test("a flag emoji in a satellite name is drawn as the country's picture from the program's own files", async () => {
    await show("satellites");
    await ctx.page.click("#satBody tr:nth-child(1) td:nth-child(3)");
    await ctx.page.fill("#satName", "🇹🇷 Türksat <42E>");
    await ctx.page.click("#applySatBtn");
    const flag = "#satBody tr:nth-child(1) img.satellite-name-flag";
    assert.deepEqual(await ctx.page.$eval(flag, (img) => [img.getAttribute("src"), img.alt, img.title]), ["/assets/flags/tr.svg", "🇹🇷", "Türkiye"]);
    assert.ok((await ctx.page.$eval(flag, (img) => img.decode().then(() => img.naturalWidth))) > 0, "the picture loads");
    assert.equal((await cells("satBody"))[0].split("|")[0], " Türksat <42E>");
  });

  test("edit, add and duplicate: the new satellite's attributes, the copy after its original", async () => {
    await show("satellites");
    await ctx.page.click("#satBody tr:nth-child(3) td:nth-child(3)");
    await ctx.page.fill("#satName", "  Nile ");
    await ctx.page.click("#applySatBtn");
    assert.equal(await text("toast"), "Satellite changes applied");
    await ctx.page.click("#duplicateSatBtn");
    assert.deepEqual(await satNames(), ["Hotbird", "Astra", "Nile", "Nile COPY"]);
    assert.equal(await text("toast"), "Satellite duplicated");
    await ctx.page.click("#addSatBtn");
    const added = await ctx.page.evaluate(() => {
      const node = W.state.channelDoc.querySelector("satellite").lastElementChild;
      return node.getAttributeNames().map((n) => `${n}=${node.getAttribute(n)}`);
    });
    assert.deepEqual(added, ["name=New Satellite", "angle=0.0E", "LNB=9750", "LNB2=10600", "LNBPower=1", "_22kHz=2", "DiSeqc=0", "selected=0"]);
    assert.equal(await ctx.page.inputValue("#satName"), "New Satellite");
    assert.equal(await ctx.page.evaluate(() => W.state.history.length), 3);
  });
});

describe("transponders", () => {
  const chooseAstra = async () => {
    const astra = await ctx.page.$eval("#tpSatSelect", (box) => Array.from(box.options).find((o) => o.text.startsWith("Astra")).value);
    await ctx.page.selectOption("#tpSatSelect", astra);
  };

  test("a duplicate flags both copies; a new frequency drops the row's channel counts", async () => {
    await show("transponders");
    await chooseAstra();
    assert.deepEqual(await cells("tpBody"), ["11362|22000|H|2|0|OK", "11494|22000|H|0|1|OK"]);
    await ctx.page.click("#tpBody tr:nth-child(1) td:nth-child(3)");
    await ctx.page.click("#duplicateTpBtn");
    assert.deepEqual(await cells("tpBody"), ["11362|22000|H|2|0|DUPLICATE", "11362|22000|H|2|0|DUPLICATE", "11494|22000|H|0|1|OK"]);
    assert.equal(await text("toast"), "Transponder duplicated");
    await ctx.page.fill("#tpFreq", "11400");
    await ctx.page.click("#applyTpBtn");
    assert.deepEqual(await cells("tpBody"), ["11362|22000|H|2|0|OK", "11400|22000|H|0|0|OK", "11494|22000|H|0|1|OK"]);
    assert.equal(await text("toast"), "Transponder changes applied");
  });

  test("rows dragged move within their satellite; a transponder dropped on a satellite changes nothing", async () => {
    await show("transponders");
    await chooseAstra();
    await ctx.page.dragAndDrop("#tpBody tr:nth-child(2) td:nth-child(3)", "#tpBody tr:nth-child(1) td:nth-child(3)");
    assert.deepEqual((await cells("tpBody")).map((row) => row.split("|")[0]), ["11494", "11362"]);
    const before = await ctx.page.evaluate(() => W.serialize(W.state.channelDoc));
    await ctx.page.evaluate(async () => {
      const { reorderNodeGroup } = await import("/app/commands/channel_commands.js");
      reorderNodeGroup([W.state.satellites[1].tps[0]], W.state.satellites[0].node, "channel");
    });
    assert.equal(await ctx.page.evaluate(() => W.serialize(W.state.channelDoc)), before);
  });

  test("delete asks, and leaves the channels", async () => {
    await show("transponders");
    await chooseAstra();
    await ctx.page.click("#tpBody tr:nth-child(1) td:nth-child(3)");
    await ctx.page.click("#tpBody tr:nth-child(2) td:nth-child(3)", { modifiers: ["Shift"] });
    await ctx.page.click("#deleteTpBtn");
    assert.equal(await text("confirmText"), "Delete 2 selected transponder(s)? Channels are not deleted automatically.");
    await ctx.page.click("#confirmOk");
    assert.deepEqual(await cells("tpBody"), []);
    assert.equal(await text("tpVisibleCount"), "0 transponders");
    assert.equal(await ctx.page.evaluate(() => W.state.tv.length), 3);
  });
});
