// The Channels view: virtual rows, filters, display sorts and their writing back, selection and dragging.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { channelList, drawnNames, listNames, openChannelsPage, showChannels } from "./channels_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openChannelsPage, resetPage: resetToStart });

const select = (id, value) => ctx.page.selectOption(`#${id}`, value);
const text = (id) => ctx.page.textContent(`#${id}`);

describe("virtual rows", () => {
  test("a list of 50,000 channels keeps only the window and twelve more rows on the page, wherever it scrolls", async () => {
    const names = Array.from({ length: 50000 }, (_, i) => `C${i}`);
    await showChannels(ctx.page, { channel: channelList({ tv: names }) });
    const window = () =>
      ctx.page.evaluate(() => {
        const scroller = document.getElementById("channelScroll");
        const rows = document.querySelectorAll("#channelVirtualSpace .channel-row");
        return { rows: rows.length, visible: Math.ceil(scroller.clientHeight / W.rowHeight()), first: rows[0]?.dataset.row };
      });
    const top = await window();
    assert.equal(top.first, "0");
    assert.ok(top.rows <= top.visible + 8, `${top.rows} rows drawn at the top`);
    await ctx.page.evaluate(() => {
      const scroller = document.getElementById("channelScroll");
      scroller.scrollTop = 30000 * W.rowHeight();
      scroller.dispatchEvent(new Event("scroll"));
    });
    const middle = await window();
    assert.ok(middle.rows <= middle.visible + 13, `${middle.rows} rows drawn in the middle`);
    assert.equal(middle.first, String(30000 - 5));
    assert.equal((await drawnNames(ctx.page))[5], "C30000");
    assert.equal(await text("channelVisibleCount"), "50,000 channels");
    // A sort starts the table at its first row, shown whole, wherever it was scrolled to.
    await ctx.page.evaluate(() => {
      const scroller = document.getElementById("channelScroll");
      scroller.scrollTop = 20000.5 * W.rowHeight();
      scroller.dispatchEvent(new Event("scroll"));
    });
    await select("channelSort", "name-desc");
    assert.equal(await ctx.page.$eval("#channelScroll", (scroller) => scroller.scrollTop), 0);
    assert.equal((await drawnNames(ctx.page))[0], "C49999");
  });
});

describe("scrolling", () => {
  test("a scroll keeps the rows still in sight as they are and draws the rows coming in, in list order", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: Array.from({ length: 300 }, (_, i) => `C${i}`) }) });
    // Scrolls by `rows` rows; answers the drawn rows in page order as [index, name, kept from before].
    const scrollBy = (rows) =>
      ctx.page.evaluate((rows) => {
        const drawn = () => Array.from(document.querySelectorAll("#channelVirtualSpace .channel-row"));
        for (const row of drawn()) row.seen = true;
        const scroller = document.getElementById("channelScroll");
        scroller.scrollTop += rows * W.rowHeight();
        scroller.dispatchEvent(new Event("scroll"));
        return drawn().map((row) => [Number(row.dataset.row), row.querySelector(".cell-name").textContent, row.seen === true]);
      }, rows);
    for (const rows of [40, 3, -2, 200]) {
      const drawn = await scrollBy(rows);
      const first = drawn[0][0];
      assert.deepEqual(drawn.map(([index, name]) => [index, name]), drawn.map((_, i) => [first + i, `C${first + i}`]), `after ${rows} rows: contiguous and in order`);
      const kept = drawn.filter(([, , seen]) => seen).length;
      if (Math.abs(rows) < 10) assert.ok(kept >= drawn.length - Math.abs(rows), `after ${rows} rows ${kept} of ${drawn.length} rows kept`);
    }
  });
});

describe("filters", () => {
  const lists = {
    channel: channelList({
      tv: [
        "Astra One",
        { name: "Hot 1", angel: "13.0E", freq: "10992", symbolrate: "27500", polar: "V" },
        { name: "Hot 2", angel: "13E", freq: "10992", symbolrate: "27500", polar: "V" },
        { name: "Astra Two", freq: "11494" },
      ],
      radio: ["Radio A"],
    }),
  };

  test("satellite by the exact angle text, transponder by its three values, search over name, SID and tuning", async () => {
    await showChannels(ctx.page, lists);
    const satellites = await ctx.page.$$eval("#channelSatFilter option", (options) => options.map((o) => [o.value, o.text]));
    await select("channelSatFilter", satellites.find(([, t]) => t.startsWith("Hotbird"))[0]);
    assert.deepEqual(await drawnNames(ctx.page), ["Hot 1"], "13E is not 13.0E");
    assert.equal(await text("channelVisibleCount"), "1 channel");
    await select("channelSatFilter", satellites.find(([, t]) => t.startsWith("Astra"))[0]);
    const transponders = await ctx.page.$$eval("#channelTpFilter option", (options) => options.map((o) => [o.value, o.text]));
    assert.deepEqual(transponders.map(([, t]) => t), ["All transponders", "11362 H · SR 22000", "11494 H · SR 22000"]);
    await select("channelTpFilter", transponders[2][0]);
    assert.deepEqual(await drawnNames(ctx.page), ["Astra Two"]);
    await select("channelSatFilter", "all");
    assert.equal(await ctx.page.inputValue("#channelTpFilter"), "all", "a new satellite resets the transponder");
    for (const [search, expected] of [["astra", ["Astra One", "Astra Two"]], ["10992", ["Hot 1", "Hot 2"]], ["103", ["Astra Two"]], ["13e", ["Hot 2"]]]) {
      await ctx.page.fill("#channelSearch", search);
      assert.deepEqual(await drawnNames(ctx.page), expected, search);
    }
    await ctx.page.fill("#channelSearch", "");
    await select("channelTypeFilter", "radio");
    assert.deepEqual(await drawnNames(ctx.page), ["Radio A"]);
  });

  test("a satellite filter whose satellite is removed acts as all", async () => {
    await showChannels(ctx.page, lists);
    const hotbird = await ctx.page.$eval("#channelSatFilter", (box) => Array.from(box.options).find((o) => o.text.startsWith("Hotbird")).value);
    await select("channelSatFilter", hotbird);
    await ctx.page.evaluate(() => {
      W.pushHistory("Remove satellite");
      W.state.satellites[1].node.remove();
      W.rebuildModels();
    });
    assert.equal(await ctx.page.inputValue("#channelSatFilter"), "all");
    assert.equal((await drawnNames(ctx.page)).length, 4);
  });
});

describe("display order", () => {
  test("sorting changes only the table; Apply order fills the positions the shown rows held, hidden ones stay", async () => {
    await showChannels(ctx.page, {
      channel: channelList({ tv: ["b 10", { name: "x", angel: "13.0E" }, "B 2", "a", { name: "y", angel: "13.0E" }, "b 1"] }),
    });
    await ctx.page.click("#applyChannelSortBtn");
    assert.equal(await text("toast"), "Choose a channel sort first");
    await select("channelSort", "name-asc");
    assert.deepEqual(await drawnNames(ctx.page), ["a", "b 1", "B 2", "b 10", "x", "y"]);
    assert.deepEqual(await listNames(ctx.page), ["b 10", "x", "B 2", "a", "y", "b 1"], "the list itself is untouched");
    const astra = await ctx.page.$eval("#channelSatFilter", (box) => Array.from(box.options).find((o) => o.text.startsWith("Astra")).value);
    await select("channelSatFilter", astra);
    await ctx.page.click("#applyChannelSortBtn");
    assert.equal(await text("toast"), "4 channels reordered. Non-visible channels kept their positions.");
    assert.deepEqual(await listNames(ctx.page), ["a", "x", "b 1", "B 2", "y", "b 10"]);
    await ctx.page.evaluate(() => W.undo());
    assert.deepEqual(await listNames(ctx.page), ["b 10", "x", "B 2", "a", "y", "b 1"]);
  });
});

describe("rows", () => {
  test("clicks select with Ctrl and Shift, Ctrl+A takes the table, the counts and the marker button follow", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["A", "--- NEWS ---", "B", "C", "=== SPORT ==="] }) });
    const row = (i) => `#channelVirtualSpace .channel-row[data-row="${i}"] .cell-name`;
    await ctx.page.click(row(1));
    assert.equal(await text("deleteMarkerBtn"), "Delete Marker");
    assert.equal(await ctx.page.isEnabled("#deleteMarkerBtn"), true);
    await ctx.page.click(row(4), { modifiers: ["Control"] });
    assert.equal(await text("deleteMarkerBtn"), "Delete 2 Markers");
    await ctx.page.click(row(2), { modifiers: ["Shift"] });
    assert.equal(await text("channelSelectionBadge"), "3 selected");
    assert.equal(await ctx.page.isEnabled("#deleteMarkerBtn"), false);
    await ctx.page.click("#channelHead");
    await ctx.page.keyboard.press("Control+a");
    assert.equal(await text("channelSelectionBadge"), "5 selected");
    assert.equal(await text("channelInspectorTitle"), "5 channels selected");
    await ctx.page.click("#channelSearch");
    await ctx.page.keyboard.press("Control+a");
    assert.equal(await text("channelSelectionBadge"), "5 selected", "Ctrl+A in the search field stays there");
    assert.equal(await ctx.page.$eval(row(1), (cell) => cell.closest(".channel-row").classList.contains("marker-row")), true);
  });

  test("rows dragged onto a row move together; the toast counts them", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["A", "B", "C", "D", "E"] }) });
    const row = (i) => `#channelVirtualSpace .channel-row[data-row="${i}"]`;
    await ctx.page.click(`${row(0)} .cell-name`);
    await ctx.page.click(`${row(1)} .cell-name`, { modifiers: ["Control"] });
    await ctx.page.dragAndDrop(`${row(0)} .cell-name`, `${row(3)} .cell-name`);
    assert.deepEqual(await listNames(ctx.page), ["C", "D", "A", "B", "E"]);
    assert.equal(await text("toast"), "2 channels moved together");
    assert.deepEqual(await drawnNames(ctx.page), ["C", "D", "A", "B", "E"]);
    assert.deepEqual(await ctx.page.$$eval("#channelVirtualSpace .position-btn", (b) => b.map((x) => x.textContent)), ["1", "2", "3", "4", "5"]);
    await ctx.page.click(`${row(4)} .cell-name`);
    await ctx.page.dragAndDrop(`${row(4)} .cell-name`, `${row(0)} .cell-name`);
    assert.deepEqual(await listNames(ctx.page), ["E", "C", "D", "A", "B"]);
    assert.equal(await text("toast"), "1 channel moved together");
  });
});
