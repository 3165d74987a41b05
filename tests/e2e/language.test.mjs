// The page in English and Arabic: static texts, direction, stored choice, run-time texts and the country search.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { installModules } from "../support/page_modules.mjs";
import { channelList, drawnNames, showChannels } from "./channels_fixture.mjs";
import { openWorkspacePage } from "./workspace_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openWorkspacePage, resetPage: resetToStart });

// Every text the switch touches, with the page's direction and language.
const shownTexts = () =>
  ctx.page.evaluate(() => {
    const texts = {};
    for (const [selector] of W.ARABIC_TEXTS) {
      const element = document.querySelector(selector);
      if (element) texts[selector] = element.textContent;
    }
    for (const tab of document.querySelectorAll(".tab[data-view]")) texts[`tab ${tab.dataset.view}`] = tab.textContent;
    for (const id of Object.keys(W.PLACEHOLDERS)) texts[`placeholder ${id}`] = document.getElementById(id).placeholder;
    for (const option of document.querySelectorAll("option[data-ar]")) texts[`option ${option.parentElement.id} ${option.value}`] = option.textContent;
    texts.langBtn = document.getElementById("langBtn").textContent;
    texts.root = `${document.documentElement.lang} ${document.documentElement.dir} ${document.body.className}`;
    return texts;
  });

const hasArabic = (text) => /[\u0600-\u06ff]/.test(text);

describe("switching the language", () => {
  test("Arabic turns every table text, tab, placeholder and sort option, and English restores them exactly", async () => {
    const english = await shownTexts();
    assert.equal(english.root, "en ltr ");
    // A selector that finds nothing would leave its text English without a word.
    assert.deepEqual(await ctx.page.evaluate(() => W.ARABIC_TEXTS.map(([selector]) => selector).filter((selector) => !document.querySelector(selector))), []);
    await ctx.page.click("#langBtn");
    const arabic = await shownTexts();
    assert.equal(arabic.root, "ar rtl rtl");
    assert.equal(arabic.langBtn, "EN");
    const untranslated = Object.entries(arabic).filter(([key, text]) => !["langBtn", "root", "#newSessionBtn"].includes(key) && !hasArabic(text));
    assert.deepEqual(untranslated, []);
    assert.equal(arabic["#addSatBtn"].startsWith("＋ "), true, "the glyph stays in front of the caption");
    assert.equal(hasArabic(await ctx.page.textContent("#toast")), true);
    await ctx.page.click("#langBtn");
    assert.deepEqual(await shownTexts(), english);
    assert.equal(await ctx.page.textContent("#toast"), "English interface enabled");
    assert.equal(await ctx.page.evaluate(() => localStorage.getItem("orv-v7-language")), "en");
  });

  test("the stored choice starts the page in Arabic, and English comes back as the page was written", async () => {
    const english = await shownTexts();
    // The choice is read only when a page starts.
    await ctx.page.evaluate(() => localStorage.setItem("orv-v7-language", "ar"));
    await ctx.page.reload();
    await installModules(ctx.page);
    assert.equal((await shownTexts()).root, "ar rtl rtl");
    assert.equal(hasArabic(await ctx.page.textContent("#statusText")), true, "the first status line is drawn in Arabic");
    await ctx.page.click("#langBtn");
    assert.deepEqual(await shownTexts(), english);
  });

  test("the frame keeps filling the window when it is right to left and zoomed", async () => {
    await ctx.page.click("#langBtn");
    const box = await ctx.page.evaluate(() => {
      const { left, right } = document.getElementById("app").getBoundingClientRect();
      return { left: Math.round(left), right: Math.round(right), width: innerWidth };
    });
    assert.deepEqual(box, { left: 0, right: box.width, width: box.width });
  });
});

describe("run-time texts and countries", () => {
  test("counts, the shown view and findings are drawn again in the new language", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["One", "One"] }) });
    await ctx.page.click('.tab[data-view="diagnostics"]');
    const before = await ctx.page.textContent("#diagnosticList");
    await ctx.page.click("#langBtn");
    const after = await ctx.page.textContent("#diagnosticList");
    assert.notEqual(after, before);
    assert.equal(hasArabic(after), true);
    assert.equal(hasArabic(await ctx.page.textContent("#selectedSatCount")), true);
    assert.equal(hasArabic(await ctx.page.textContent("#channelSatFilter option")), true);
  });

  test("the channel search finds channels by their country code", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["Turksat Test", "BBC One UK", { name: "Info", audio_lang: "pol" }, "Other"] }) });
    const search = async (text) => {
      await ctx.page.fill("#channelSearch", text);
      return drawnNames(ctx.page);
    };
    assert.deepEqual(await search("gb"), ["BBC One UK"]);
    assert.deepEqual(await search("pl"), ["Info"]);
    assert.deepEqual(await search("international"), ["Other"]);
  });
});
