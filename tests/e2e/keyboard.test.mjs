// The on-screen keyboard in the page: typing Arabic, emoji and flags into a field and saving it, naming a
// marker, and the recent and favourite items kept across a reload.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceWithDialogs, statusStarts } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { openPage } from "./files_fixture.mjs";
import { channelList } from "./channels_fixture.mjs";
import { keyboardReady } from "./keyboard_fixture.mjs";
import { installModules } from "../support/page_modules.mjs";

const ctx = useServiceWithDialogs({ openPage, resetPage: resetToStart });
const { dialogs } = ctx;

const row = (i) => `#channelVirtualSpace .channel-row[data-row="${i}"] .cell-name`;
const preview = () => ctx.page.inputValue("#keyboardPreview");
const isOpen = () => ctx.page.evaluate(() => document.getElementById("keyboardModal").classList.contains("open"));
const key = (text) => ctx.page.locator("#keyboardKeys").getByRole("button", { name: text, exact: true }).click();
const tab = (set) => ctx.page.click(`.keyboard-tab[data-keyset="${set}"]`);
const shownTitles = () => ctx.page.$$eval("#keyboardKeys .keyboard-item-key", (keys) => keys.map((k) => k.title));

// Searches a set and presses the item of that name.
async function pressItem(set, search, name) {
  await tab(set);
  await ctx.page.fill("#keyboardSearch", search);
  await ctx.page.click(`#keyboardKeys .keyboard-item-key[title="${name}"]`);
}

async function openList() {
  dialogs.write("channel_list.xml", channelList({ tv: ["News", "Film", "Sport"] }));
  dialogs.answer("channel_list.xml");
  await ctx.page.click("#openChannelBtn");
  await statusStarts(ctx.page, "channel_list.xml loaded");
  await ctx.page.click('.tab[data-view="channels"]');
}

describe("typing through the keyboard", () => {
  const typed = "مصر 📺🇹🇷";

  test("Arabic letters, an emoji and a flag reach the channel name, its input listeners and the saved file", async () => {
    await openList();
    await ctx.page.click(row(0));
    await ctx.page.evaluate(() => {
      window.nameInputs = [];
      document.getElementById("chName").addEventListener("input", (e) => window.nameInputs.push(e.target.value));
    });
    await ctx.page.click('.keyboard-btn[data-keyboard-target="chName"]');
    await keyboardReady(ctx.page);
    assert.equal(await ctx.page.textContent("#keyboardTitle"), "Channel name");
    assert.equal(await preview(), "News");

    await ctx.page.click("#keyboardClear");
    await tab("arabic");
    for (const letter of ["م", "ص", "ر"]) await key(letter);
    await ctx.page.click("#keyboardSpace");
    await pressItem("emoji", "television", "television");
    await pressItem("flags", "tr", "Türkiye");
    assert.equal(await preview(), typed);

    // The flag is two code points and goes with two presses, the emoji with one.
    const afterPresses = [];
    for (let i = 0; i < 3; i++) {
      await ctx.page.click("#keyboardBackspace");
      afterPresses.push(await preview());
    }
    assert.deepEqual(afterPresses, ["مصر 📺🇹", "مصر 📺", "مصر "]);

    // Both items are recent, the newest first; pressed again from there they come back.
    await tab("recent");
    assert.deepEqual(await shownTitles(), ["Türkiye", "television"]);
    await ctx.page.click('#keyboardKeys .keyboard-item-key[title="television"]');
    await ctx.page.click('#keyboardKeys .keyboard-item-key[title="Türkiye"]');
    assert.equal(await preview(), typed);

    await ctx.page.press("#keyboardPreview", "Enter");
    assert.equal(await isOpen(), false);
    assert.equal(await ctx.page.inputValue("#chName"), typed);
    assert.deepEqual(await ctx.page.evaluate(() => window.nameInputs), [typed]);

    await ctx.page.click("#applyChannelBtn");
    dialogs.answer("saved.xml");
    await ctx.page.click("#saveBtn");
    await statusStarts(ctx.page, "Channel XML saved");
    const saved = dialogs.read("saved.xml").toString("utf8");
    assert.match(saved, new RegExp(`<channel name="${typed}"`));
  });

  test("Make Marker takes the name typed on the keys; Escape cancels it and page keys stay out", async () => {
    await openList();
    const history = () => ctx.page.evaluate(() => W.state.history.length);
    const before = await history();
    await ctx.page.click(row(1));
    await ctx.page.click("#makeMarkerBtn");
    await ctx.page.click("#confirmOk");
    await keyboardReady(ctx.page);
    assert.equal(await ctx.page.textContent("#keyboardTitle"), "Marker name");
    assert.equal(await preview(), "NEW SECTION");
    await ctx.page.click("#keyboardClear");
    for (const letter of ["F", "I", "L", "M"]) await key(letter);
    await ctx.page.click("#keyboardSpace");
    await pressItem("emoji", "clapper", "clapper board");
    // Ctrl+= would zoom the page, were the key to reach the page-wide shortcuts.
    const zoom = await ctx.page.textContent("#zoomLevelBtn");
    await ctx.page.press("#keyboardPreview", "Control+Equal");
    assert.equal(await ctx.page.textContent("#zoomLevelBtn"), zoom);
    await ctx.page.click("#keyboardApply");
    const marker = `${"─".repeat(8)} FILM 🎬 ${"─".repeat(8)}`;
    assert.equal(await ctx.page.evaluate(() => W.state.channelDoc.querySelectorAll("dvbs_video_list > channel")[1].getAttribute("name")), marker);
    assert.equal(await history(), before + 1);

    await ctx.page.click(row(2));
    await ctx.page.click("#makeMarkerBtn");
    await ctx.page.click("#confirmOk");
    await keyboardReady(ctx.page);
    await ctx.page.keyboard.press("Escape");
    assert.equal(await isOpen(), false);
    assert.equal(await history(), before + 1);
  });
});

describe("remembered items", () => {
  // A fresh page of the same site, with the keyboard open on a field of the test's own.
  async function reopen() {
    await ctx.page.reload();
    await installModules(ctx.page);
    await ctx.page.evaluate(() => W.openKeyboard(document.createElement("input"), "Test"));
  }

  test("a favourite and a pressed item survive a reload; a stored list that is not a list starts empty", async () => {
    await reopen();
    await tab("flags");
    await ctx.page.fill("#keyboardSearch", "japan");
    await ctx.page.click("#keyboardKeys .keyboard-star");
    assert.equal(await ctx.page.textContent("#keyboardKeys .keyboard-star"), "★");
    await ctx.page.click('#keyboardKeys .keyboard-item-key[title="Japan"]');

    await reopen();
    await tab("favorites");
    assert.deepEqual(await shownTitles(), ["Japan"]);
    await tab("recent");
    assert.equal((await shownTitles())[0], "Japan");

    await ctx.page.evaluate(() => localStorage.setItem("orv-v09-keyboard-recent", '{"char":"📺","type":"emoji"}'));
    await reopen();
    await tab("recent");
    assert.equal(await ctx.page.textContent("#keyboardKeys"), "No matching items. Use ★ to save favourite emoji and flags.");
    await tab("favorites");
    assert.deepEqual(await shownTitles(), ["Japan"]);
  });
});
