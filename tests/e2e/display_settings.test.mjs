// Display settings changed on the page: zoom of the application frame, reading density, the window's size
// and splitters, each stored as it changes. What a new page reads from storage is display_storage's.
import assert from "node:assert/strict";
import { beforeEach, describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { channelList, showChannels } from "./channels_fixture.mjs";
import { favListXml, loadLists, mainListXml, openWorkspacePage } from "./workspace_fixture.mjs";
import { dragSplitter, rootVariable, storedSettings, zoomShown } from "./display_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openWorkspacePage, resetPage: resetToStart });

const nextFrames = () => ctx.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

describe("zoom", () => {
  test("a value becomes a multiple of 5 from 80 to 125", async () => {
    const cases = [
      [97, 95],
      [123, 125],
      [200, 125],
      [60, 80],
      ["abc", 95],
      [null, 95],
      [110, 110],
    ];
    for (const [value, zoom] of cases) {
      await ctx.page.evaluate((value) => W.applyUiZoom(value), value);
      const shown = await zoomShown(ctx.page);
      assert.deepEqual(shown, { zoom, button: `${zoom}%`, variable: String(zoom / 100), fillsWindow: true }, `value ${value}`);
      assert.equal(await ctx.page.textContent("#toast"), `Zoom ${zoom}%`);
    }
  });

  test("buttons and Ctrl keys step by 5 and save; the keys never reach the browser", async () => {
    await ctx.page.evaluate(() => {
      window.passed = [];
      window.addEventListener("keydown", (event) => {
        if (!["Control", "Shift"].includes(event.key)) window.passed.push(event.defaultPrevented);
      });
    });
    const steps = [
      [() => ctx.page.keyboard.press("Control+Equal"), 100],
      [() => ctx.page.keyboard.press("Control+Shift+Equal"), 105],
      [() => ctx.page.click("#zoomInBtn"), 110],
      [() => ctx.page.keyboard.press("Control+Minus"), 105],
      [() => ctx.page.click("#zoomOutBtn"), 100],
      [() => ctx.page.keyboard.press("Control+Digit0"), 95],
      [() => ctx.page.keyboard.press("Control+NumpadAdd"), 100],
      [() => ctx.page.click("#zoomLevelBtn"), 95],
    ];
    for (const [step, zoom] of steps) {
      await step();
      assert.equal((await zoomShown(ctx.page)).zoom, zoom);
      assert.equal((await storedSettings(ctx.page)).uiZoom, zoom);
    }
    assert.deepEqual(await ctx.page.evaluate(() => window.passed), [true, true, true, true, true], "every zoom key was held back");
    assert.equal(await ctx.page.evaluate(() => visualViewport.scale * devicePixelRatio), 1, "the browser's own zoom is untouched");
  });

  test("after a change the channel rows are drawn again for the list's new height", async () => {
    // Tall enough that the rows drawn below the list at 125 % cannot cover it at 80 %.
    await ctx.page.setViewportSize({ width: 1280, height: 1400 });
    await ctx.page.evaluate(() => W.applyUiZoom(125));
    await showChannels(ctx.page, { channel: channelList({ tv: Array.from({ length: 80 }, (_, i) => `C${i}`) }) });
    const lastDrawnBottom = () =>
      ctx.page.evaluate(() => {
        const rows = Array.from(document.querySelectorAll("#channelVirtualSpace .channel-row"));
        return { bottom: Math.max(...rows.map((row) => row.offsetTop + row.offsetHeight)), height: document.getElementById("channelScroll").clientHeight };
      });
    await ctx.page.evaluate(() => W.applyUiZoom(80));
    await nextFrames();
    const { bottom, height } = await lastDrawnBottom();
    assert.ok(bottom >= height, `rows down to ${bottom} fill the list's ${height} pixels`);
  });
});

describe("reading density", () => {
  // A window tall enough for the density's own row heights (a short one takes denser rows).
  beforeEach(async () => {
    await ctx.page.setViewportSize({ width: 1280, height: 900 });
    await ctx.page.waitForFunction(() => !W.display.shortWindow);
  });

  test("cycles ultra → compact → comfortable → ultra, redrawing rows and saving each step", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["A", "B"] }) });
    const shown = () =>
      ctx.page.evaluate(() => ({
        density: document.body.dataset.density,
        rowVariable: getComputedStyle(document.documentElement).getPropertyValue("--row-h").trim(),
        button: document.getElementById("readingModeBtn").textContent,
        drawnRow: document.querySelector("#channelVirtualSpace .channel-row").style.height,
      }));
    assert.deepEqual(await shown(), { density: "ultra", rowVariable: "58px", button: "A◆", drawnRow: "58px" });
    const steps = [
      ["compact", "44px", "A−", "compact"],
      ["comfortable", "52px", "Aa", "comfortable"],
      ["ultra", "58px", "A◆", "Ultra Clear"],
    ];
    for (const [density, height, button, name] of steps) {
      await ctx.page.click("#readingModeBtn");
      assert.deepEqual(await shown(), { density, rowVariable: height, button, drawnRow: height });
      assert.equal(await ctx.page.textContent("#toast"), `Reading mode: ${name}`);
      assert.equal((await storedSettings(ctx.page)).density, density);
    }
  });

  test("favourite rows follow the density; an unknown level is Ultra Clear", async () => {
    await loadLists(ctx.page, { channel: mainListXml(), fav: favListXml() });
    await ctx.page.evaluate(() => W.setView("favorites", true));
    const favRow = () => ctx.page.$eval(".fav-row", (row) => row.style.height);
    await ctx.page.evaluate(() => W.applyDensity("comfortable"));
    assert.equal(await favRow(), "56px");
    await ctx.page.evaluate(() => W.applyDensity("huge"));
    assert.equal(await ctx.page.evaluate(() => W.display.density), "ultra");
    assert.equal(await favRow(), "62px");
  });
});

describe("window size", () => {
  test("a short window keeps the tabs on one line, folds the summary and shows a dozen channel rows; a tall one the density's rows", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: Array.from({ length: 80 }, (_, i) => `C${i}`) }) });
    // [width, height, zoom, language, row height, whole rows at least, summary shown]
    const cases = [
      [1024, 700, 100, "en", "32px", 12, false],
      [1024, 700, 100, "ar", "32px", 12, false],
      [1366, 768, 95, "en", "32px", 15, false],
      [1920, 1080, 95, "en", "58px", 11, true],
      [1920, 1080, 95, "ar", "58px", 11, true],
    ];
    for (const [width, height, zoom, language, row, rows, summary] of cases) {
      const size = `${width}×${height} at ${zoom} % in ${language}`;
      await ctx.page.setViewportSize({ width, height });
      await ctx.page.evaluate(([zoom, language]) => {
        W.applyUiZoom(zoom, { silent: true });
        W.applyLanguage(language, { silent: true });
      }, [zoom, language]);
      await ctx.page.waitForFunction((row) => getComputedStyle(document.documentElement).getPropertyValue("--row-h").trim() === row, row);
      await nextFrames();
      const shown = await ctx.page.evaluate(() => {
        const scroll = document.getElementById("channelScroll").getBoundingClientRect();
        const head = document.getElementById("channelHead").getBoundingClientRect();
        const whole = Array.from(document.querySelectorAll("#channelVirtualSpace .channel-row")).filter((row) => {
          const box = row.getBoundingClientRect();
          return box.top >= head.bottom - 1 && box.bottom <= scroll.bottom + 1;
        });
        const tabs = document.querySelector(".tabs");
        const workspace = document.querySelector(".workspace");
        return {
          tabsOnOneLine: new Set(Array.from(tabs.children, (tab) => Math.round(tab.getBoundingClientRect().top))).size === 1 && tabs.scrollWidth <= tabs.clientWidth,
          pageScrolls: workspace.scrollHeight > workspace.clientHeight,
          summary: document.getElementById("summaryRow").offsetParent !== null,
          wholeRows: whole.length,
        };
      });
      assert.deepEqual({ ...shown, wholeRows: shown.wholeRows >= rows }, { tabsOnOneLine: true, pageScrolls: false, summary, wholeRows: true }, `${size}: ${shown.wholeRows} whole rows`);
    }
  });
});

describe("splitters", () => {
  const paneWidth = (id) => ctx.page.$eval(id, (pane) => pane.offsetWidth);

  test("at 125 % the channel properties pane widens by 80 pixels for 100 on the screen, up to 680", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["A"] }) });
    await ctx.page.evaluate(() => W.applyUiZoom(125, { silent: true }));
    const start = await paneWidth("#channelInspector");
    await dragSplitter(ctx.page, '.pane-splitter[data-resize="channelInspector"]', -100);
    assert.equal(await paneWidth("#channelInspector"), start + 80);
    assert.equal(await rootVariable(ctx.page, "--inspector-w"), `${start + 80}px`);
    assert.equal((await storedSettings(ctx.page)).inspector, `${start + 80}px`);
    await dragSplitter(ctx.page, '.pane-splitter[data-resize="channelInspector"]', -600);
    assert.equal(await paneWidth("#channelInspector"), 680);
    await dragSplitter(ctx.page, '.pane-splitter[data-resize="channelInspector"]', 900);
    assert.equal(await paneWidth("#channelInspector"), 260);
  });

  test("the satellite and transponder splitters each widen their own pane", async () => {
    await loadLists(ctx.page);
    await ctx.page.evaluate(() => W.applyUiZoom(100, { silent: true }));
    const cases = [
      ["satellites", "satInspector", "--sat-inspector-w", "380px"],
      ["transponders", "tpInspector", "--tp-inspector-w", "370px"],
    ];
    for (const [view, pane, variable, width] of cases) {
      await ctx.page.evaluate((view) => W.setView(view, true), view);
      await dragSplitter(ctx.page, `.pane-splitter[data-resize="${pane}"]`, -40);
      assert.equal(await rootVariable(ctx.page, variable), width, pane);
      assert.equal(`${await paneWidth(`#${pane}`)}px`, width);
    }
    assert.equal(await rootVariable(ctx.page, "--inspector-w"), "360px");
  });

  test("the favourite splitters move their panes the way the mouse goes, within their bounds", async () => {
    await loadLists(ctx.page, { channel: mainListXml(), fav: favListXml() });
    await ctx.page.evaluate(() => {
      W.setView("favorites", true);
      W.applyUiZoom(80, { silent: true });
    });
    const cases = [
      ["left", 40, "--fav-left", "300px"],
      ["left", -400, "--fav-left", "190px"],
      ["right", -40, "--fav-right", "460px"],
      ["right", 600, "--fav-right", "260px"],
    ];
    for (const [side, dx, variable, width] of cases) {
      await dragSplitter(ctx.page, `.fav-splitter[data-fav-split="${side}"]`, dx);
      assert.equal(await rootVariable(ctx.page, variable), width, `${side} by ${dx}`);
    }
    const record = await storedSettings(ctx.page);
    assert.deepEqual([record.favLeft, record.favRight], ["190px", "260px"]);
  });
});
