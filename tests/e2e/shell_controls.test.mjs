// Shared controls of the views: choice boxes, properties panes, editor fields, the focus rule, the start-up file.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, beforeEach, describe, test } from "node:test";
import { startService, useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { loadLists, mainListXml, openWorkspacePage } from "./workspace_fixture.mjs";

// The tests' own markup is marked, and goes before the next test.
async function resetPage(page) {
  await page.evaluate(() => document.querySelectorAll(".test-markup").forEach((element) => element.remove()));
  await resetToStart(page);
}

const ctx = useServiceAndBrowser({ openPage: openWorkspacePage, resetPage });

// Adds markup to a view section, as a list view would have it.
const addMarkup = (html) =>
  ctx.page.evaluate((html) => document.getElementById("view-channels").insertAdjacentHTML("beforeend", `<div class="test-markup">${html}</div>`), html);

const options = (id) =>
  ctx.page.evaluate((id) => {
    const box = document.getElementById(id);
    return { value: box.value, texts: Array.from(box.options, (option) => option.text) };
  }, id);

describe("satellite and transponder choice boxes", () => {
  beforeEach(() =>
    addMarkup('<select id="channelSatFilter"></select><select id="favSatFilter"></select><select id="tpSatSelect"></select><select id="channelTpFilter"></select>'),
  );

  test("every rebuild refills the boxes; the satellite in use is chosen for the transponders", async () => {
    await loadLists(ctx.page);
    const satellites = ["Astra · 19.2E", "Hotbird · 13.0E"];
    assert.deepEqual(await options("channelSatFilter"), { value: "all", texts: ["All satellites", ...satellites] });
    assert.deepEqual(await options("favSatFilter"), { value: "all", texts: ["All satellites", ...satellites] });
    const tpSat = await options("tpSatSelect");
    assert.deepEqual(tpSat.texts, satellites);
    assert.equal(tpSat.value, await ctx.page.evaluate(() => W.state.satellites[1].uid));
    assert.deepEqual(await options("channelTpFilter"), { value: "all", texts: ["All transponders"] });
  });

  test("choices survive a rebuild while their elements exist and fall back to all when they do not", async () => {
    await loadLists(ctx.page);
    await ctx.page.evaluate(() => {
      const astra = W.state.satellites[0];
      document.getElementById("channelSatFilter").value = astra.uid;
      W.channelFilter.sat = astra.uid;
      W.updateChannelTpSelect();
      W.channelFilter.tp = document.getElementById("channelTpFilter").options[3].value;
      W.rebuildModels();
    });
    assert.deepEqual(await options("channelTpFilter"), {
      value: await ctx.page.evaluate(() => W.channelFilter.tp),
      texts: ["All transponders", "11362 H · SR 22000", "11362 H · SR 22000", "11494 H · SR 22000"],
    });
    assert.equal((await options("channelSatFilter")).value, await ctx.page.evaluate(() => W.state.satellites[0].uid));
    assert.equal(await ctx.page.evaluate(() => W.channelFilter.tp), await ctx.page.evaluate(() => W.state.satellites[0].tps[2].__orvUid));

    // A document read again (as undo does) has new elements: the old choices no longer exist.
    await loadLists(ctx.page, { channel: mainListXml() });
    assert.equal((await options("channelSatFilter")).value, "all");
    assert.deepEqual(await options("channelTpFilter"), { value: "all", texts: ["All transponders"] });
    assert.equal(await ctx.page.evaluate(() => W.channelFilter.tp), "all");
  });
});

describe("properties panes", () => {
  test("the closing button hides the pane and widens the list; showInspector brings it back", async () => {
    await loadLists(ctx.page);
    await ctx.page.evaluate(() => W.setView("channels", true));
    const classes = () =>
      ctx.page.evaluate(() => {
        const pane = document.getElementById("channelInspector");
        return [pane.classList.contains("collapsed"), pane.parentElement.classList.contains("inspector-collapsed")];
      });
    const listWidth = () => ctx.page.evaluate(() => document.querySelector(".channel-main").getBoundingClientRect().width);
    const narrow = await listWidth();
    await ctx.page.click("#channelInspector .collapse-pane");
    assert.deepEqual(await classes(), [true, true]);
    assert.equal(await ctx.page.isVisible("#channelInspector"), false);
    assert.ok((await listWidth()) > narrow, "the list takes the pane's width");
    assert.equal(await ctx.page.textContent("#toast"), "Properties panel hidden. Double-click an item to open it again.");
    await ctx.page.evaluate(() => W.showInspector("channelInspector"));
    assert.deepEqual(await classes(), [false, false]);
  });
});

describe("typing in editor fields", () => {
  test("keys typed in an editor field stay there; elsewhere Escape closes the dialog", async () => {
    await ctx.page.evaluate(() => {
      const editor = document.createElement("div");
      editor.id = "editor";
      editor.className = "test-markup";
      editor.innerHTML = W.fieldHtml("channelName", "Name", "BBC", { keyboard: true });
      document.body.append(editor);
      W.bindKeyboardButtons(editor);
      W.bindKeyboardButtons(editor);
      window.answers = [];
      W.confirmAction("Delete", "Delete?").then((answer) => window.answers.push(answer));
    });
    await ctx.page.focus("#channelName");
    await ctx.page.keyboard.press("Escape");
    assert.equal(await ctx.page.evaluate(() => document.getElementById("confirmModal").classList.contains("open")), true);
    await ctx.page.evaluate(() => document.activeElement.blur());
    await ctx.page.keyboard.press("Escape");
    assert.deepEqual(await ctx.page.evaluate(() => window.answers), [false]);
  });

  test("isTextEntryTarget knows where typing goes", async () => {
    const results = await ctx.page.evaluate(() => {
      const box = document.createElement("div");
      box.className = "test-markup";
      box.innerHTML = `<input id="t1"><input id="t2" type="file"><input id="t3" type="checkbox"><textarea id="t4"></textarea>
        <select id="t5"><option id="t6">A</option></select><div id="t7" contenteditable="true"><b id="t8">x</b></div>
        <button id="t9">B</button><div id="t10"></div>`;
      document.body.append(box);
      return Object.fromEntries(Array.from({ length: 10 }, (_, i) => [`t${i + 1}`, W.isTextEntryTarget(document.getElementById(`t${i + 1}`))]));
    });
    assert.deepEqual(results, { t1: true, t2: false, t3: true, t4: true, t5: true, t6: true, t7: true, t8: true, t9: false, t10: false });
    assert.equal(await ctx.page.evaluate(() => W.isTextEntryTarget(null)), false);
  });

  test("a press on a writable field focuses it even when the list under it keeps the press", async () => {
    await addMarkup('<div id="grabber"><input id="writable"><input id="readonly" readonly><input id="off" disabled></div>');
    await ctx.page.evaluate(() => {
      W.setView("channels", true);
      document.getElementById("grabber").addEventListener("mousedown", (event) => event.preventDefault());
    });
    const focused = async (id) => {
      await ctx.page.click(`#${id}`, { force: true });
      // The focus is given in a task queued by the press, so a task queued after it sees the result.
      return ctx.page.evaluate(() => new Promise((resolve) => setTimeout(() => resolve(document.activeElement.id), 0)));
    };
    assert.equal(await focused("writable"), "writable");
    await ctx.page.evaluate(() => document.activeElement.blur());
    assert.equal(await focused("readonly"), "");
  });
});

describe("start-up file", () => {
  let folder, fileService;
  before(async () => {
    folder = mkdtempSync(path.join(tmpdir(), "orv-startup-"));
    writeFileSync(path.join(folder, "receiver list.xml"), mainListXml());
    fileService = await startService({ args: [path.join(folder, "receiver list.xml")] });
  });
  after(async () => {
    await fileService?.stop();
    rmSync(folder, { recursive: true, force: true });
  });

  test("an offered file reaches the loader under its name; a vanished one leaves only a console note", async () => {
    const startPage = await ctx.context.newPage();
    const notes = [];
    // The browser itself reports the failed request as an error; the page's own note is the warning.
    startPage.on("console", (message) => message.type() === "warning" && notes.push(message.text()));
    await startPage.goto(fileService.url);
    await startPage.evaluate(async () => (await import("/app.js")).ready);
    assert.equal(
      await startPage.textContent("#statusText"),
      "receiver list.xml loaded · edit channels now, or open/create Favorites later",
    );
    assert.equal(await startPage.textContent("#channelFileChip"), "receiver list.xml");
    assert.deepEqual(notes, []);

    rmSync(path.join(folder, "receiver list.xml"));
    await startPage.reload();
    await startPage.evaluate(async () => (await import("/app.js")).ready);
    assert.equal(await startPage.textContent("#statusText"), "Ready · open Velmora XML, CHL/BIN or NSVC");
    assert.equal(await startPage.evaluate(() => document.getElementById("toast").classList.contains("show")), false);
    assert.equal(notes.length, 1);
    assert.match(notes[0], /^Startup file could not be opened/);
    await startPage.close();
  });

  test("the file is decoded byte for byte", async () => {
    const bytes = await ctx.page.evaluate(async () => {
      const { base64ToFile } = await import("/app/codecs/bytes.js");
      const file = base64ToFile("AP/+gHs=", "x.bin");
      return [file.name, Array.from(new Uint8Array(await file.arrayBuffer()))];
    });
    assert.deepEqual(bytes, ["x.bin", [0, 255, 254, 128, 123]]);
  });
});
