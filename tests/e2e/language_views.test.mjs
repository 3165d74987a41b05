// Every view, menu, pane and dialog in Arabic with a small pair open: no text the user sees is left in
// English, and switching back brings back exactly the English the page showed.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceWithDialogs } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { zipArchive } from "../support/zip_archive.mjs";
import { channelList, favoritesOf } from "./channels_fixture.mjs";
import { loadZip, picture } from "./picons_fixture.mjs";
import { openWorkspacePage } from "./workspace_fixture.mjs";

const ctx = useServiceWithDialogs({ openPage: openWorkspacePage, resetPage: resetToStart });

const TV = ["BBC One", "Das Erste"];
const RADIO = ["Radio Max"];
const PICON = "BBC One.png";
// A transponder feed's satellite that the open list does not have.
const FEED_SATELLITE = "Nilesat";
// The other list to compare with: the same channels in another order, one renamed, one of its own.
const OTHER_TV = ["Das Erste HD", "BBC One", "Arte"];
// What the lists, the picons and the feed name; these stay as they are spelled.
const NAMES = [...TV, ...RADIO, ...OTHER_TV, "Astra", "Hotbird", "News", "Sport", PICON, FEED_SATELLITE];

// Latin words that are not English: codes, formats, units and the program's name. Numbers, angles and
// polarisations are matched apart.
const CODES = [
  "Orvanta", "ORVANTA", "Velmora XML", "CHL/BIN", "NSVC", "XML", "JSON", "CSV", "ZIP", "PNG", "API", "OpenPLi",
  "LNB", "DiSEqC", "SID", "ONID", "TSID", "LCN", "HD", "SD", "FTA", "SR", "FEC", "MHz", "KB", "MB",
];
const escape = (text) => text.replace(/[.*+?^${}()|[\]\\/]/g, "\\$&");
const ALLOWED = [
  /\bhttps:\/\/\S+/g, // web addresses
  ...[...NAMES, ...CODES].sort((a, b) => b.length - a.length).map((text) => new RegExp(`(?<![A-Za-z])${escape(text)}(?![A-Za-z])`, "g")),
  /[\w-]+\.(?:png|zip|xml|csv)\b/gi, // file names
  /\bV?\d+(?:[.,:]\d+)*\s*[EWHVLR]?\b/g, // numbers, versions, angles, a frequency's polarisation
  /(?<![A-Za-z])[HVLR](?![A-Za-z])/g, // a polarisation alone
];
// Elements whose Latin letters are not words: key caps type what they show and the Latin key set is named
// by its letters; the reading-mode button shows a letter's size, the language button the other language's
// code; findings are named by their codes, and a record's technical ids by the file's attribute names.
const NOT_WORDS = [
  "#keyboardKeys .keyboard-key",
  '.keyboard-tab[data-keyset="english"]',
  "#readingModeBtn",
  "#langBtn",
  "#diagnosticList .diagnostic-code",
  "#channelTechGrid .tech-name",
];

// Every text shown: each visible element's own text, its tooltip, its placeholder while empty, and the
// entries of its drop-down. `[where, text]` pairs in page order; the toast is left to the switch. The own
// texts of NOT_WORDS are marked "code"; their tooltips are not.
const shownTexts = () =>
  ctx.page.evaluate((notWords) => {
    const codes = new Set(notWords.flatMap((selector) => [...document.querySelectorAll(selector)]));
    const texts = [];
    const where = (element) => element.id || `${element.closest("[id]")?.id ?? ""} ${element.tagName.toLowerCase()}.${[...element.classList].join(".")}`;
    for (const element of document.body.querySelectorAll("*")) {
      if (element.closest("#toast, script, option") || !element.checkVisibility({ visibilityProperty: true })) continue;
      const own = Array.from(element.childNodes, (node) => (node.nodeType === Node.TEXT_NODE ? node.textContent : " ")).join("").replace(/\s+/g, " ").trim();
      if (own) texts.push([(codes.has(element) ? "code " : "") + where(element), own]);
      if (element.title) texts.push([`${where(element)} title`, element.title]);
      if (element.placeholder && !element.value) texts.push([`${where(element)} placeholder`, element.placeholder]);
      if (element.tagName === "SELECT") for (const option of element.options) texts.push([`${where(element)} option`, option.textContent.trim()]);
    }
    return texts;
  }, NOT_WORDS);

const hasArabic = (text) => /[\u0600-\u06ff]/.test(text);
const englishLeft = (text) => /[A-Za-z]/.test(ALLOWED.reduce((rest, pattern) => rest.replace(pattern, " "), text));
const untranslated = async () => (await shownTexts()).filter(([where, text]) => !where.startsWith("code ") && !hasArabic(text) && englishLeft(text));

async function switchTo(language) {
  await ctx.page.click("#langBtn");
  await ctx.page.waitForFunction((language) => document.documentElement.lang === language, language);
}

// The page's texts in English, then in Arabic, then in English again, the same as the first time. A dialog
// covers the language button, so it is opened for each look and closed after.
async function checkBothWays(step, { open = async () => {}, close = async () => {} } = {}) {
  await open();
  const english = await shownTexts();
  await close();
  await switchTo("ar");
  await open();
  assert.deepEqual(await untranslated(), [], `${step}: English left in Arabic`);
  await close();
  await switchTo("en");
  await open();
  assert.deepEqual(await shownTexts(), english, `${step}: English not as before`);
  await close();
}

async function openPair() {
  const channel = channelList({ tv: TV, radio: RADIO });
  const fav = favoritesOf({ tv: [{ name: "BBC One", service_id: "100", fav: "1" }] });
  await ctx.page.evaluate((lists) => W.loadLists(lists), { channel, fav });
}

// The review a save shows, of the open list against the other list, asked for every save.
const reviewAgainstOther = () =>
  ctx.page.evaluate((other) => {
    localStorage.setItem("orv-save-review", JSON.stringify({ skipSmall: false }));
    const snapshots = [W.listSnapshot({ channelDoc: W.state.channelDoc, favDoc: W.state.favDoc }), W.listSnapshot({ channelDoc: W.parseXml(other, "other.xml") })];
    const steps = W.comparingLists(...snapshots);
    let step = steps.next();
    while (!step.done) step = steps.next();
    W.showSaveReview({ name: "channel_list.xml", result: step.value });
  }, channelList({ tv: OTHER_TV }));

const show = (view) => ctx.page.click(`.tab[data-view="${view}"]`);
// A dialog opened by a click on `opener` (or by calling it), closed by its cancel button.
const dialog = (modal, opener, cancel) => ({
  open: async () => {
    await (typeof opener === "function" ? opener() : ctx.page.click(opener));
    await ctx.page.waitForSelector(`#${modal}.open`);
  },
  close: async () => {
    await ctx.page.click(`#${cancel}`);
    await ctx.page.waitForSelector(`#${modal}:not(.open)`, { state: "attached" });
  },
});

describe("every view in Arabic and back", () => {
  test("no view, pane, menu or dialog keeps English words, and English returns exactly", async () => {
    await checkBothWays("the page before a list is open");
    await openPair();
    // Each view as the user leaves it after a few clicks, then the dialogs opened from it.
    const views = [
      ["overview", () => show("overview")],
      ["satellites", async () => {
        await show("satellites");
        await ctx.page.click("#satBody tr:first-child td:nth-child(3)");
      }],
      ["transponders", async () => {
        await show("transponders");
        await ctx.page.click("#tpBody tr:first-child td:nth-child(3)");
      }],
      ["channels", async () => {
        await show("channels");
        await ctx.page.click("#channelVirtualSpace .channel-row .cell-name");
        await ctx.page.click("#channelInspector .tech-section > summary");
      }],
      ["channels' More menu", () => ctx.page.click("#view-channels .channel-actions .menu > summary")],
      ["column chooser", () => ctx.page.click("#columnChooserBtn")],
      ["favorites", async () => {
        await show("favorites");
        await ctx.page.click("#favGroupList .fav-group");
      }],
      ["diagnostics", async () => {
        await show("diagnostics");
        await ctx.page.waitForSelector("#diagnosticList li");
      }],
      ["data sources", async () => {
        await show("sources");
        const feed = ["Satellite;Angle;Freq;Polar;SR", "Astra;19.2E;11362;H;22000", "Astra;19.2E;12603;V;22000", `${FEED_SATELLITE};7.0W;11000;H;27500`].join("\n");
        await ctx.page.setInputFiles("#dataSourceFallbackInput", { name: "feed.csv", mimeType: "text/csv", buffer: Buffer.from(feed) });
        await ctx.page.waitForSelector("#sourcePreviewList .source-preview-row");
      }],
      ["compare", async () => {
        await show("compare");
        ctx.dialogs.write("other.xml", channelList({ tv: OTHER_TV }));
        ctx.dialogs.answer("other.xml");
        await ctx.page.click("#compareWithBtn");
        await ctx.page.waitForSelector("#compareList .compare-row");
      }],
      ["picons", async () => {
        await show("picons");
        await loadZip(ctx.page, "logos.zip", zipArchive([{ path: PICON, data: picture(1) }, { path: "unknown.png", data: picture(2) }]));
        await ctx.page.waitForSelector("#piconMatchList .picon-row");
      }],
      ["about", () => show("about")],
    ];
    for (const [step, prepare] of views) {
      await prepare();
      await checkBothWays(step);
    }
    const dialogs = [
      ["the picon editor", "picons", dialog("piconEditorModal", "#piconMatchList .picon-thumb", "piconEditorCancel")],
      ["the keyboard", "satellites", dialog("keyboardModal", '.keyboard-btn[data-keyboard-target="satName"]', "keyboardCancel")],
      ["a confirmation", "satellites", dialog("confirmModal", "#deleteSatBtn", "confirmCancel")],
      ["the position dialog", "channels", dialog("positionModal", "#moveSelectedChannelsBtn", "positionCancel")],
      ["the review before saving", "overview", dialog("saveReviewModal", reviewAgainstOther, "saveReviewCancel")],
      ["an update offer", "about", dialog("updateModal", () => ctx.page.evaluate(() => W.showUpdateModal({ manifest: { latest_version: "7.1.0" } })), "updateLaterBtn")],
    ];
    for (const [step, view, opened] of dialogs) {
      await show(view);
      await checkBothWays(step, opened);
    }
  });

  test("the status and check lines say their last message again in the new language", async () => {
    await openPair();
    const lines = () => Promise.all(["#statusText", "#validationState"].map((id) => ctx.page.textContent(id)));
    // What the user did, and the status line it leaves in English.
    const cases = [
      ["an analysis", () => show("diagnostics"), "Diagnostics: 1 finding(s)"],
      ["an edit", () => show("satellites").then(() => ctx.page.click("#addSatBtn")), "Satellite added"],
      ["an undo", () => ctx.page.click("#undoBtn"), "Add satellite"],
      ["a redo", () => ctx.page.click("#redoBtn"), "Redo"],
    ];
    for (const [action, act, said] of cases) {
      await act();
      await ctx.page.waitForFunction((said) => document.getElementById("statusText").textContent === said, said);
      const english = await lines();
      await switchTo("ar");
      const arabic = await lines();
      assert.deepEqual(arabic.filter((line) => !hasArabic(line)), [], action);
      await switchTo("en");
      assert.deepEqual(await lines(), english, action);
    }
  });
});
