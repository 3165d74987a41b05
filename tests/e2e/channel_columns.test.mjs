// The Channels view's columns: resizing, choosing and moving them, and the optional ones.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { channelList, drawnNames, openChannelsPage, showChannels } from "./channels_fixture.mjs";
import { channelXml, listXml } from "../support/xml_lists.mjs";

const ctx = useServiceAndBrowser({ openPage: openChannelsPage, resetPage: resetToStart });

describe("columns", () => {
  const width = (id) =>
    ctx.page.evaluate((id) => document.querySelector(`.channel-head-cell[data-column="${id}"]`).getBoundingClientRect().width, id);

  test("a resize divides the pointer's travel by the zoom, holds the bounds and resets on double click", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["A"] }) });
    const drag = async (dx) => {
      const box = await ctx.page.locator('.column-resizer[data-resize-column="name"]').boundingBox();
      await ctx.page.mouse.move(box.x + 2, box.y + 5);
      await ctx.page.mouse.down();
      await ctx.page.mouse.move(box.x + 2 + dx, box.y + 5, { steps: 4 });
      await ctx.page.mouse.up();
    };
    // The zoom redraws the view on the next frame: the handle is taken after that.
    const zoom = (value) =>
      ctx.page.evaluate((value) => {
        W.applyUiZoom(value, { silent: true });
        return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
      }, value);
    await zoom(80);
    await drag(80);
    assert.equal(await ctx.page.evaluate(() => W.display.columns.find((c) => c.id === "name").w), 450);
    await drag(1000);
    assert.equal(await ctx.page.evaluate(() => W.display.columns.find((c) => c.id === "name").w), 720);
    await zoom(100);
    await ctx.page.dblclick('.column-resizer[data-resize-column="name"]');
    assert.equal(await width("name"), 350);
    const rowTemplate = await ctx.page.$eval("#channelVirtualSpace .channel-row", (row) => row.style.gridTemplateColumns);
    assert.equal(rowTemplate.split(" ")[2], "350px");
    const stored = await ctx.page.evaluate(() => JSON.parse(localStorage.getItem("orv-v714-ui")));
    assert.equal(stored.columns.find((c) => c.id === "name").w, 350);
  });

  test("the chooser shows and hides columns; a head cell dragged onto another takes its place", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["A"] }) });
    const heads = () => ctx.page.$$eval("#channelHead .channel-head-cell", (cells) => cells.map((c) => c.dataset.column));
    await ctx.page.click(".menu > summary");
    await ctx.page.click("#columnChooserBtn");
    const choices = await ctx.page.$$eval("[data-column-choice]", (boxes) => boxes.map((b) => b.dataset.columnChoice));
    assert.ok(!choices.includes("drag") && !choices.includes("num"), "locked columns are not offered");
    await ctx.page.check('[data-column-choice="audio"]');
    await ctx.page.uncheck('[data-column-choice="quality"]');
    assert.deepEqual(await heads(), ["drag", "num", "name", "freq", "sr", "polar", "sid", "fav", "locked", "audio"]);
    // With the properties pane hidden every column is in view, so the pointer finds both head cells.
    await ctx.page.click("#channelInspector .collapse-pane");
    await ctx.page.dragAndDrop('.channel-head-cell[data-column="audio"]', '.channel-head-cell[data-column="name"]');
    assert.deepEqual((await heads()).slice(0, 4), ["drag", "num", "audio", "name"]);
    await ctx.page.keyboard.press("Escape");
    assert.equal(await ctx.page.isVisible("#columnChooser"), false);
  });
});

describe("the channel number and satellite columns", () => {
  test("chosen, they show the lcn and the satellite's name with its flag picture, and the table sorts by each", async () => {
    const satellites = `<sat name="Astra" angle="19.2E"/><sat name="Türksat 🇹🇷" angle="42.0E"/><sat name="Astra copy" angle="19.2E"/>`;
    const tv = [
      channelXml({ name: "A", lcn: "30", angel: "42.0E", service_id: "1" }),
      channelXml({ name: "B", lcn: "4", angel: "19.2E", service_id: "2" }),
      channelXml({ name: "C", lcn: "12", angel: "7.0E", service_id: "3" }),
    ];
    await showChannels(ctx.page, { channel: listXml({ satellites, tv }) });
    await ctx.page.click(".menu > summary");
    await ctx.page.click("#columnChooserBtn");
    await ctx.page.check('[data-column-choice="lcn"]');
    await ctx.page.check('[data-column-choice="satellite"]');
    const heads = await ctx.page.$$eval('#channelHead .channel-head-cell:is([data-column="lcn"], [data-column="satellite"])', (cells) => cells.map((c) => c.textContent));
    assert.deepEqual(heads, ["Ch. number", "Satellite"]);
    const cells = () =>
      ctx.page.$$eval("#channelVirtualSpace .channel-row", (rows) =>
        rows
          .sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top))
          .map((row) => {
            const satellite = row.querySelector(".cell-satellite");
            const flag = satellite.querySelector("img")?.getAttribute("src") ?? "no flag";
            return [row.querySelector(".cell-name").textContent, row.querySelector(".cell-lcn").textContent, satellite.textContent.trim(), flag];
          }),
      );
    assert.deepEqual(await cells(), [
      ["A", "30", "Türksat", "/assets/flags/tr.svg"],
      ["B", "4", "Astra", "no flag"],
      ["C", "12", "—", "no flag"],
    ]);
    // A channel on no satellite of the list sorts last.
    const sorts = [
      ["lcn", ["B", "C", "A"]],
      ["satellite-name", ["B", "A", "C"]],
    ];
    for (const [mode, expected] of sorts) {
      await ctx.page.selectOption("#channelSort", mode);
      assert.deepEqual(await drawnNames(ctx.page), expected, mode);
    }
    // C moved to the top takes the first position's number, and the others theirs: the column and its
    // sort show the numbers the records hold now.
    await ctx.page.selectOption("#channelSort", "original");
    await ctx.page.evaluate(async () => {
      const { reorderChannels } = await import("/app/commands/channel_commands.js");
      const { state } = await import("/app/workspace/state.js");
      reorderChannels([state.tv[2].node], state.tv[0].node);
    });
    assert.deepEqual(
      (await cells()).map(([name, lcn]) => `${name} ${lcn}`),
      ["C 30", "A 4", "B 12"],
    );
    await ctx.page.selectOption("#channelSort", "lcn");
    assert.deepEqual(await drawnNames(ctx.page), ["A", "B", "C"]);
  });
});
