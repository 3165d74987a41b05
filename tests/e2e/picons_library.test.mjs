// The Picons view with libraries that are broken, hostile or large: refusals with their messages, the
// set before kept, and ten thousand picons of which only the rows in view and their thumbnails exist.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser, waitToast } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { installModules } from "../support/page_modules.mjs";
import { zipArchive } from "../support/zip_archive.mjs";
import { CHANNELS, countObjectUrls, drawnRows, loadZip, picture, summaryCards } from "./picons_fixture.mjs";

// The page's object URLs counted from its start.
async function openPiconsPage(context, url) {
  const page = await context.newPage();
  await page.addInitScript(countObjectUrls);
  await page.goto(url);
  await installModules(page);
  return page;
}

// Every test starts with the channels loaded.
async function resetWithChannels(page) {
  await resetToStart(page);
  await page.evaluate((channel) => W.loadLists({ channel }), CHANNELS);
}

const ctx = useServiceAndBrowser({ openPage: openPiconsPage, resetPage: resetWithChannels });

const files = () => drawnRows(ctx.page).then((rows) => rows.map((row) => row.file));
const liveUrls = () => ctx.page.evaluate(() => window.liveObjectUrls());

describe("damaged and hostile archives", () => {
  test("an archive refused whole, or without pictures, keeps the set loaded before", async () => {
    await loadZip(ctx.page, "good.zip", zipArchive([{ path: "Arte.png", data: picture(1) }]));
    await waitToast(ctx.page, "1 picon loaded from ZIP");
    const cases = [
      [Buffer.from("PK not really"), "The ZIP end record was not found."],
      [zipArchive([{ path: "a.png", data: "a" }], { count: 0xffff }), "ZIP64 archives are not supported yet."],
      [zipArchive([{ path: "a.png", data: "a" }], { centralOffset: 1 }), "Invalid ZIP central directory."],
      [zipArchive([{ path: "notes.txt", data: "n" }]), "No PNG, JPG or WebP picons found in this ZIP"],
      [zipArchive([{ path: "../../evil.png", data: "e" }]), "Refused ZIP entry ../../evil.png: its name leads out of the archive's folder."],
    ];
    for (const [bytes, message] of cases) {
      await loadZip(ctx.page, "bad.zip", bytes);
      await waitToast(ctx.page, message);
      assert.deepEqual(await files(), ["Arte.png"], message);
    }
    assert.equal(await ctx.page.textContent("#statusText"), "bad.zip was not loaded");
  });

  test("entries refused one by one are named; the rest of the archive loads", async () => {
    await loadZip(
      ctx.page,
      "mixed.zip",
      zipArchive([
        { path: "../evil.png", data: "e" },
        { path: "gone.png", data: "g", localOffset: 0x7ffffff0 },
        { path: "bomb.png", data: Buffer.alloc(16 * 1048576), size: 64 },
        { path: "fine.png", data: picture(2) },
      ]),
    );
    await waitToast(ctx.page, "1 picon loaded from ZIP · Refused ZIP entry ../evil.png: its name leads out of the archive's folder. (and 2 more)");
    assert.deepEqual(await files(), ["fine.png"]);
    await ctx.page.waitForFunction(() => document.querySelector("#piconMatchList .picon-row img")?.naturalWidth > 0);
    assert.equal(await liveUrls(), 1);

    // Entries whose data is read before they join: each is refused with its reason.
    const cases = [
      [{ path: "bomb.png", data: Buffer.alloc(16 * 1048576), size: 64 }, "Invalid ZIP entry: bomb.png (it inflates past its stated size)"],
      [{ path: "damaged.png", data: picture(3), crc: 1 }, "Refused ZIP entry damaged.png: its data does not match its checksum."],
      [{ path: "locked.png", data: picture(4), flags: 0x0801 }, "Refused ZIP entry locked.png: it is encrypted."],
      [{ path: "notes.png", data: "only text" }, "Refused ZIP entry notes.png: it is not a PNG, JPG or WebP picture."],
    ];
    for (const [entry, reason] of cases) {
      await loadZip(ctx.page, "one bad.zip", zipArchive([entry, { path: "BBC One.png", data: picture(5) }]));
      await waitToast(ctx.page, `1 picon loaded from ZIP · ${reason}`);
      assert.deepEqual(await files(), ["BBC One.png"], entry.path);
    }
    await loadZip(ctx.page, "all bad.zip", zipArchive([cases[3][0]]));
    await waitToast(ctx.page, cases[3][1]);
    assert.deepEqual(await files(), ["BBC One.png"], "an archive without a readable picture keeps the set before");
  });
});

describe("ten thousand picons", () => {
  const LIBRARY = zipArchive(Array.from({ length: 10000 }, (_, i) => ({ path: `logos/Logo ${String(i).padStart(5, "0")}.png`, data: picture(i) })));

  test("only the rows around the view exist, each with a thumbnail URL revoked when the row goes", async () => {
    await loadZip(ctx.page, "many.zip", LIBRARY);
    await waitToast(ctx.page, "10,000 picons loaded from ZIP");
    const height = await ctx.page.$eval("#piconMatchScroller", (element) => element.clientHeight);
    const most = Math.ceil(height / 64) + 12;
    for (const [top, shown] of [[0, 0], [64 * 5000, 5000], [64 * 9990, 9999]]) {
      await ctx.page.$eval("#piconMatchScroller", (element, top) => (element.scrollTop = top), top);
      await ctx.page.waitForFunction((name) => {
        const rows = Array.from(document.querySelectorAll("#piconMatchList .picon-row"));
        return rows.some((row) => row.querySelector("b").textContent === name) && rows.every((row) => row.querySelector("img").naturalWidth > 0);
      }, `Logo ${String(shown).padStart(5, "0")}.png`);
      const [rows, urls] = await ctx.page.evaluate(() => [document.querySelectorAll("#piconMatchList .picon-row").length, window.liveObjectUrls()]);
      assert.ok(rows <= most, `${rows} rows drawn at ${top}, at most ${most}`);
      assert.equal(urls, rows, `one URL per drawn row at ${top}`);
    }
    assert.equal((await files()).at(-1), "Logo 09999.png");
    assert.equal(await ctx.page.$eval("#piconMatchScroller", (scroller) => scroller.scrollHeight), 10000 * 64);

    // Searching and filtering redraw from the top; a view left keeps no URL, and draws its thumbnails again.
    await ctx.page.fill("#piconSearch", "logo 0042");
    assert.deepEqual(await files(), Array.from({ length: 10 }, (_, i) => `Logo 0042${i}.png`));
    await ctx.page.selectOption("#piconStatusFilter", "matched");
    assert.equal(await ctx.page.textContent("#piconMatchList"), "No picons match the current search or filter.");
    await ctx.page.selectOption("#piconStatusFilter", "all");
    await ctx.page.waitForFunction(() => document.querySelectorAll("#piconMatchList img[src]").length === 10);
    await ctx.page.click('.tab[data-view="channels"]');
    assert.equal(await liveUrls(), 0);
    await ctx.page.click('.tab[data-view="picons"]');
    await ctx.page.waitForFunction(() => document.querySelectorAll("#piconMatchList img[src]").length === 10);
  });

  test("the language switch redraws the view; a new session empties it and its URLs", async () => {
    await loadZip(ctx.page, "two.zip", zipArchive([{ path: "Das Erste.png", data: picture(1) }, { path: "Unknown.png", data: picture(2) }]));
    await waitToast(ctx.page, "2 picons loaded from ZIP");
    await ctx.page.waitForFunction(() => document.querySelectorAll("#piconMatchList img[src]").length === 2);
    await ctx.page.click("#langBtn");
    assert.deepEqual((await drawnRows(ctx.page)).map((row) => row.badge), ["مطابق", "غير مطابق"]);
    assert.match((await summaryCards(ctx.page))[0], /^الشعارات المحملة \| 2 \|/);
    await ctx.page.click("#langBtn");
    await ctx.page.click("#newSessionBtn");
    assert.deepEqual(await ctx.page.evaluate(() => [W.state.picons.length, W.state.piconMatches.length, window.liveObjectUrls()]), [0, 0, 0]);
    assert.equal(await ctx.page.textContent("#piconMatchList"), "Open a picon folder or image files after loading the channel list.");
    assert.equal(await ctx.page.isDisabled("#exportPiconsBtn"), true);
  });
});
