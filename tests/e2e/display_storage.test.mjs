// Display settings read from storage when a page starts: every case opens a new page with exactly its
// stored records, since the page reads them only at its start.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { openWithStorage, useServiceAndBrowser } from "./harness.mjs";
import { installModules } from "../support/page_modules.mjs";
import { channelList, showChannels } from "./channels_fixture.mjs";
import { dragSplitter, KEY, rootVariable, storedSettings, zoomShown } from "./display_fixture.mjs";

const ctx = useServiceAndBrowser();

// A fresh page started with exactly `stored` (key → record, or a text as it is) in local storage.
async function startWith(stored = {}) {
  const texts = Object.entries(stored).map(([key, value]) => [key, typeof value === "string" ? value : JSON.stringify(value)]);
  ctx.page = await openWithStorage(ctx.context, ctx.service.url, Object.fromEntries(texts));
  await installModules(ctx.page);
}

async function reload() {
  await ctx.page.reload();
  await installModules(ctx.page);
}

describe("stored settings at start", () => {
  const defaultOrder = () => ctx.page.evaluate(() => W.initialColumns().map((c) => c.id));
  const loaded = () =>
    ctx.page.evaluate(() => ({
      density: W.display.density,
      zoom: W.display.uiZoom,
      inspector: getComputedStyle(document.documentElement).getPropertyValue("--inspector-w").trim(),
    }));

  test("with nothing stored it starts at 95 % with the frame scaled to fill the window", async () => {
    await startWith();
    assert.deepEqual(await zoomShown(ctx.page), { zoom: 95, button: "95%", variable: "0.95", fillsWindow: true });
    assert.equal(await ctx.page.isVisible("#toast"), false, "the start-up zoom shows no toast");
  });

  test("density, zoom and pane widths by the key they were stored under", async () => {
    const cases = [
      ["this release", { [KEY]: { density: "compact", uiZoom: 110, inspector: "420px" } }, { density: "compact", zoom: 110, inspector: "420px" }],
      ["an older release: large is ultra, the zoom is not used", { "orv-v07-ui": { density: "large", uiZoom: 110 } }, { density: "ultra", zoom: 95, inspector: "360px" }],
      ["the newest older key first", { "orv-v05-ui": { density: "compact" }, "orv-v09-ui": { density: "comfortable", inspector: "300px" } }, { density: "comfortable", zoom: 95, inspector: "300px" }],
      ["this release's key before the older ones", { [KEY]: { density: "compact" }, "orv-v09-ui": { density: "comfortable" } }, { density: "compact", zoom: 95, inspector: "360px" }],
      ["a record that does not parse", { [KEY]: "{density" }, { density: "ultra", zoom: 95, inspector: "360px" }],
      ["a width that is not a length", { [KEY]: { inspector: "wide" } }, { density: "ultra", zoom: 95, inspector: "360px" }],
    ];
    for (const [name, storage, expected] of cases) {
      await startWith(storage);
      assert.deepEqual(await loaded(), expected, name);
    }
  });

  test("a stored column list is used only when it names every column of the table", async () => {
    await startWith();
    const table = await ctx.page.evaluate(() => W.initialColumns());
    const [first, second, ...rest] = table;
    const reordered = [second, first, { ...rest[0], w: 400, visible: false }, ...rest.slice(1)];
    const cases = [
      ["reordered, widened and hidden", reordered, reordered.map((c) => [c.id, c.w, c.visible])],
      ["one unknown id and one column missing", [...table.slice(0, -1), { ...first, id: "rating" }], null],
      ["an unknown id besides every column", [{ ...first, id: "rating" }, ...reordered], reordered.map((c) => [c.id, c.w, c.visible])],
      ["a column twice and one missing", [first, ...table.slice(0, -1)], null],
      ["not a list", { name: 300 }, null],
    ];
    for (const [name, columns, expected] of cases) {
      await startWith({ [KEY]: { columns } });
      const shown = await ctx.page.evaluate(() => W.display.columns.map((c) => [c.id, c.w, c.visible]));
      assert.deepEqual(shown, expected ?? table.map((c) => [c.id, c.w, c.visible]), name);
      if (!expected) assert.deepEqual(shown.map(([id]) => id), await defaultOrder());
    }
  });

  test("settings changed on the page survive a reload", async () => {
    await startWith();
    await showChannels(ctx.page, { channel: channelList({ tv: ["A"] }) });
    await ctx.page.click("#zoomInBtn");
    await ctx.page.click("#readingModeBtn");
    await ctx.page.evaluate(() => {
      W.setColumnVisible("audio", true);
      W.moveColumn("sid", "name");
    });
    await dragSplitter(ctx.page, '.pane-splitter[data-resize="channelInspector"]', -50);
    const before = await storedSettings(ctx.page);
    assert.deepEqual(
      [before.schema, before.uiZoom, before.density, before.inspector, before.satInspector, before.tpInspector, before.favLeft, before.favRight],
      [714, 100, "compact", "410px", "340px", "330px", "250px", "410px"],
    );
    const columnsBefore = await ctx.page.evaluate(() => W.display.columns);

    await reload();
    assert.deepEqual(await zoomShown(ctx.page), { zoom: 100, button: "100%", variable: "1", fillsWindow: true });
    assert.equal(await ctx.page.evaluate(() => document.body.dataset.density), "compact");
    assert.deepEqual(await ctx.page.evaluate(() => W.display.columns), columnsBefore);
    assert.equal(await rootVariable(ctx.page, "--inspector-w"), "410px");
  });
});
