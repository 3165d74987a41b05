// Picons in the page from loading to export: a ZIP of PNG pictures matched to a channel list, reviewed
// and edited in the view, and exported through the host's save dialog or a save-file picker; the
// archives are read back with unzip.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { before, describe, test } from "node:test";
import { statusStarts, useServiceWithDialogs, waitToast } from "./harness.mjs";
import { installModules } from "../support/page_modules.mjs";
import { halvesPng } from "../support/png.mjs";
import { zipArchive } from "../support/zip_archive.mjs";
import { CHANNELS, decodePng, drawnRows, fakeSavePicker, loadZip, picture, summaryCards } from "./picons_fixture.mjs";

const ctx = useServiceWithDialogs();
const { dialogs } = ctx;

// `picker`: a fake save-file picker; without it the page has none and saves through the host.
async function openPage({ picker }) {
  await ctx.page?.close();
  ctx.page = await ctx.context.newPage();
  await ctx.page.addInitScript(picker ? fakeSavePicker : () => void (window.showSaveFilePicker = undefined));
  await ctx.page.goto(ctx.service.url);
  await installModules(ctx.page);
  await ctx.page.evaluate((channel) => W.loadLists({ channel }), CHANNELS);
}

const unzip = (...args) => spawnSync("unzip", args, { encoding: "buffer" });
const rowOf = (file) => `#piconMatchList .picon-row:has(b:text-is("${file}"))`;

const LIBRARY = [
  { path: "logos/", data: "" },
  { path: "logos/BBC One HD.png", data: halvesPng(40, 20) },
  { path: "logos/Das Erste HEVC.png", data: picture(1) },
  { path: "Sport 1.png", data: picture(2) },
  { path: "Movie Max.png", data: picture(3), method: 0 },
  { path: "Kanal 007.png", data: picture(4) },
  { path: "x.png", data: picture(5) },
  { path: "readme.txt", data: "not a picon" },
];

describe("a ZIP library through review, editing and export", () => {
  before(() => openPage({ picker: false }));

  test("the pictures are matched by name and shown with their thumbnails", async () => {
    await loadZip(ctx.page, "library.zip", zipArchive(LIBRARY));
    await waitToast(ctx.page, "6 picons loaded from ZIP");
    assert.equal(await ctx.page.textContent("#statusText"), "6 ZIP picons indexed · images decompress only when visible or exported");
    assert.equal(await ctx.page.isVisible("#view-picons"), true);
    assert.deepEqual(await summaryCards(ctx.page), [
      "PICONS LOADED | 6 | 0.0 MB · indexed lazily",
      "MATCHED | 1 | Exact names",
      "SUGGESTED | 2 | Name similarity",
      "REVIEW / UNMATCHED | 3 | 2 review · 1 unmatched",
    ]);
    assert.deepEqual(
      (await drawnRows(ctx.page)).map(({ file, channel, exportName, badge }) => [file, channel, exportName, badge]),
      [
        ["BBC One HD.png", "BBC One", "BBC One.png", "Matched"],
        ["Das Erste HEVC.png", "Das Erste", "Das Erste.png", "Suggested 92%"],
        ["Kanal 007.png", "Kanal 7", "Kanal 7.png", "Suggested 92%"],
        ["Movie Max.png", "Movie Max Premium", "Movie Max.png", "Review"],
        ["Sport 1.png", "Choose suggested channel…Sport 1 · 100%Sport 1 · 100%", "Sport 1.png", "Review"],
        ["x.png", "No suggestion", "x.png", "Unmatched"],
      ],
    );
    // Deflated and stored entries alike decode as pictures.
    await ctx.page.waitForFunction(() => Array.from(document.querySelectorAll("#piconMatchList img")).filter((img) => img.complete && img.naturalWidth > 0).length === 6);
    assert.equal(await ctx.page.isDisabled("#exportPiconsBtn"), false);
  });

  test("a chosen candidate is matched; a typed export name matches again and changes only the badge", async () => {
    await ctx.page.selectOption(`${rowOf("Sport 1.png")} select`, { index: 2 });
    const sport = await ctx.page.evaluate(() => W.state.piconMatches.find((p) => p.name === "Sport 1.png"));
    assert.deepEqual([sport.status, sport.score, sport.manualMatch, sport.matchedChannel.type, sport.proposedName], ["matched", 100, true, "radio", "Sport 1.png"]);
    assert.deepEqual((await drawnRows(ctx.page)).map((row) => row.file).slice(0, 2), ["BBC One HD.png", "Sport 1.png"], "matched rows come first");

    await ctx.page.fill(`${rowOf("x.png")} .picon-export-name`, "Das Erste");
    assert.deepEqual(
      await ctx.page.$eval(rowOf("x.png"), (row) => [row.className, row.querySelector(".picon-badge").textContent, document.activeElement === row.querySelector("input")]),
      ["picon-row matched", "Matched", true],
    );
  });

  test("the editor keeps the proportion, resets, turns and applies; Escape applies nothing", async () => {
    await ctx.page.click(`${rowOf("Das Erste HEVC.png")} .picon-thumb`);
    await ctx.page.waitForSelector("#piconEditorModal.open");
    await ctx.page.keyboard.press("Escape");
    assert.equal(await ctx.page.isVisible("#piconEditorModal"), false);

    await ctx.page.click(`${rowOf("BBC One HD.png")} .picon-thumb`);
    await ctx.page.waitForSelector("#piconEditorModal.open");
    const fields = () => ctx.page.evaluate(() => ["piconEditorTitle", "piconEditInfo"].map((id) => document.getElementById(id).textContent).concat(["piconEditName", "piconEditWidth", "piconEditHeight"].map((id) => document.getElementById(id).value)));
    assert.deepEqual(await fields(), ["BBC One HD.png", "Original 40×20 · Output 40×20 PNG", "BBC One.png", "40", "20"]);
    await ctx.page.fill("#piconEditWidth", "20");
    assert.deepEqual((await fields()).slice(1), ["Original 40×20 · Output 20×10 PNG", "BBC One.png", "20", "10"]);
    await ctx.page.uncheck("#piconKeepAspect");
    await ctx.page.fill("#piconEditHeight", "30");
    assert.deepEqual((await fields()).slice(1), ["Original 40×20 · Output 20×30 PNG", "BBC One.png", "20", "30"]);
    await ctx.page.click("#piconEditorReset");
    await ctx.page.click("#piconRotateRight");
    await ctx.page.click("#piconEditorApply");
    await waitToast(ctx.page, "Picon edit applied to this project and ZIP export");
    assert.equal(await ctx.page.isVisible("#piconEditorModal"), false);
    assert.match(await ctx.page.textContent(`${rowOf("BBC One HD.png")} .picon-file small`), /^\d+\.\d KB · Edited · logos\/BBC One HD\.png$/);
    assert.deepEqual(await ctx.page.evaluate(() => W.state.piconMatches.filter((p) => p.editedBlob).map((p) => [p.name, p.ext, p.proposedName])), [["BBC One HD.png", ".png", "BBC One.png"]]);
  });

  test("the export is saved through the host's dialog, and unzip reads every entry back", async () => {
    const file = dialogs.file("picons.zip");
    dialogs.answer(file);
    await ctx.page.click("#exportPiconsBtn");
    await statusStarts(ctx.page, "6 picons exported to picons.zip");
    assert.match(dialogs.proposedNames()[0], /^VELMORA_PICONS_\d{8}-\d{6}\.zip$/);
    assert.equal(await ctx.page.textContent("#toast"), "Picon ZIP exported successfully");

    const tested = unzip("-t", file);
    assert.equal(tested.status, 0, tested.stdout.toString());
    assert.deepEqual(unzip("-Z1", file).stdout.toString().trim().split("\n"), ["BBC One.png", "Das Erste.png", "Sport 1.png", "Movie Max.png", "Kanal 7.png", "Das Erste (2).png"]);
    assert.deepEqual(unzip("-p", file, "Movie Max.png").stdout, picture(3), "a stored entry is copied unchanged");
    assert.deepEqual(unzip("-p", file, "Kanal 7.png").stdout, picture(4), "a deflated entry is written inflated");

    // Turned right: the left (red) half is now on top, inside a band 10 pixels wide between transparent sides.
    const turned = await decodePng(ctx.page, unzip("-p", file, "BBC One.png").stdout);
    assert.deepEqual([turned.width, turned.height], [40, 20]);
    assert.deepEqual([turned.at(20, 4), turned.at(20, 15), turned.at(3, 10)[3], turned.at(36, 10)[3]], [[255, 0, 0, 255], [0, 0, 255, 255], 0, 0]);
  });

  test("a cancelled host dialog writes nothing", async () => {
    dialogs.answer(null);
    await ctx.page.click("#exportPiconsBtn");
    await statusStarts(ctx.page, "Export cancelled · nothing was written");
  });
});

describe("export through a save-file picker", () => {
  before(() => openPage({ picker: true }));

  test("picked files are written entry by entry to the chosen file; a cancelled picker shows and writes nothing", async () => {
    await ctx.page.setInputFiles("#piconFallbackInput", [
      { name: "Arte.png", mimeType: "image/png", buffer: picture(7) },
      { name: "notes.txt", mimeType: "text/plain", buffer: Buffer.from("no") },
      { name: "arte.PNG", mimeType: "image/png", buffer: picture(8) },
    ]);
    await waitToast(ctx.page, "2 picons ready");
    await ctx.page.click("#exportPiconsBtn");
    await waitToast(ctx.page, "Picon ZIP exported successfully");
    const picker = await ctx.page.evaluate(() => window.picker);
    assert.match(picker.calls[0].suggestedName, /^VELMORA_PICONS_\d{8}-\d{6}\.zip$/);
    assert.deepEqual(picker.calls[0].types, [{ description: "Picon ZIP archive", accept: { "application/zip": [".zip"] } }]);
    assert.deepEqual([picker.closed, picker.aborted, picker.chunks.length], [true, false, 2 * 2 + 2 + 1]);
    const folder = mkdtempSync(path.join(tmpdir(), "orv-picons-"));
    try {
      const file = path.join(folder, "picked.zip");
      writeFileSync(file, Buffer.from(picker.chunks.flat()));
      assert.equal(unzip("-t", file).status, 0);
      assert.deepEqual(unzip("-Z1", file).stdout.toString().trim().split("\n"), ["Arte.png", "arte (2).PNG"]);
      assert.deepEqual(unzip("-p", file, "arte (2).PNG").stdout, picture(8));
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }

    await ctx.page.evaluate(() => Object.assign(window.picker, { cancel: true, chunks: [], closed: false }));
    const before = await ctx.page.evaluate(() => [document.getElementById("statusText").textContent, document.getElementById("toast").textContent]);
    await ctx.page.click("#exportPiconsBtn");
    await ctx.page.waitForFunction(() => window.picker.calls.length === 2);
    assert.deepEqual(await ctx.page.evaluate(() => [document.getElementById("statusText").textContent, document.getElementById("toast").textContent]), before);
    assert.deepEqual(await ctx.page.evaluate(() => window.picker.chunks), []);
  });

  test("one edited picon is saved as PNG to the chosen file, and only without a picker through the fallback", async () => {
    const saved = await ctx.page.evaluate(async () => {
      Object.assign(window.picker, { cancel: false, calls: [], chunks: [], closed: false });
      const fallbacks = [];
      await W.savePiconPng("Arte.png", new Blob([new Uint8Array([137, 80, 78, 71])]), (name) => fallbacks.push(name));
      const picked = { call: window.picker.calls[0], chunks: window.picker.chunks, closed: window.picker.closed, toast: document.getElementById("toast").textContent };
      const picker = window.showSaveFilePicker;
      window.showSaveFilePicker = undefined;
      await W.savePiconPng("Arte.png", new Blob([]), (name) => fallbacks.push(name));
      window.showSaveFilePicker = picker;
      return { ...picked, fallbacks };
    });
    assert.deepEqual(saved.call.types, [{ description: "PNG picon", accept: { "image/png": [".png"] } }]);
    assert.equal(saved.call.suggestedName, "Arte.png");
    assert.deepEqual([saved.chunks.flat(), saved.closed, saved.toast, saved.fallbacks], [[137, 80, 78, 71], true, "Saved Arte.png", ["Arte.png"]]);
  });

  test("an entry that fails while exporting aborts the chosen file", async () => {
    await loadZip(ctx.page, "broken.zip", zipArchive([{ path: "fine.png", data: picture(9) }, { path: "gone.png", data: picture(8) }]));
    await waitToast(ctx.page, "2 picons loaded from ZIP");
    // Entries are checked as they load; what fails later is a picture that can no longer be read.
    await ctx.page.evaluate(() => {
      W.state.piconMatches.find((picon) => picon.name === "gone.png").getBytes = () => Promise.reject(new Error("The picture could not be read."));
      Object.assign(window.picker, { cancel: false, closed: false, aborted: false });
    });
    await ctx.page.click("#exportPiconsBtn");
    await waitToast(ctx.page, "Picon export failed: The picture could not be read.");
    assert.deepEqual(await ctx.page.evaluate(() => [window.picker.closed, window.picker.aborted]), [false, true]);
  });

  test("an archive past 4 GiB is refused before the picker opens; nothing to export, nothing asked", async () => {
    const calls = () => ctx.page.evaluate(() => window.picker.calls.length);
    const before = await calls();
    await ctx.page.evaluate(() => {
      const [first] = W.state.piconMatches;
      W.state.piconMatches.push({ ...first, id: "huge", size: 2 ** 32 });
    });
    await ctx.page.click("#exportPiconsBtn");
    await waitToast(ctx.page, "The picon ZIP would be larger than 4 GiB, which a ZIP without ZIP64 cannot hold. Export fewer picons.");
    await ctx.page.click("#clearPiconsBtn");
    await waitToast(ctx.page, "Picon workspace cleared");
    assert.equal(await ctx.page.isDisabled("#exportPiconsBtn"), true);
    await ctx.page.evaluate(() => W.exportPiconZip());
    await waitToast(ctx.page, "Open picons first");
    assert.equal(await calls(), before);
  });
});
