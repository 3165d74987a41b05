// Names typed for a Windows-1252 CHL/BIN list: a character the file cannot store is refused where the
// name is entered, and the names the program makes itself fit the file.
import assert from "node:assert/strict";
import { beforeEach, describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { baseRecords, compact, openChlPage, windows1252 } from "./chl_fixture.mjs";
import { typeInKeyboard } from "./keyboard_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openChlPage });

const channelRow = '#channelVirtualSpace .channel-row[data-row="0"] .cell-name';
const toast = () => ctx.page.textContent("#toast");
const history = () => ctx.page.evaluate(() => C.state.history.length);
const view = (name) => ctx.page.evaluate((name) => C.setView(name, true), name);

// The list as bytes of the file's own encoding; "é" makes it Windows-1252 rather than UTF-8.
beforeEach(() =>
  ctx.page.evaluate((bytes) => openChl(bytes, "list.bin"), Array.from(windows1252(compact(baseRecords()).join("\n") + "é"))),
);

async function typeMarker(text) {
  await view("channels");
  await ctx.page.click(channelRow);
  await ctx.page.click("#makeMarkerBtn");
  await ctx.page.click("#confirmOk");
  await typeInKeyboard(ctx.page, text);
  await ctx.page.click("#keyboardApply");
}

describe("a name the file cannot store", () => {
  test("is refused with the character named, and nothing changes", async () => {
    const cases = [
      [
        "the channel editor",
        async () => {
          await view("channels");
          await ctx.page.click(channelRow);
          await ctx.page.fill("#chName", "TRT 🇹🇷 HD");
          await ctx.page.click("#applyChannelBtn");
        },
        "🇹🇷",
      ],
      [
        "the satellite editor",
        async () => {
          await view("satellites");
          await ctx.page.click('#satBody tr[data-row="0"]');
          await ctx.page.fill("#satName", "Astra 👨‍👩‍👧");
          await ctx.page.click("#applySatBtn");
        },
        "👨‍👩‍👧",
      ],
      [
        "a favourite group's new name",
        async () => {
          await view("favorites");
          await ctx.page.click('#favGroupList .fav-group:has(.fav-group-name:text-is("News"))');
          await ctx.page.click("#renameFavGroupBtn");
          await typeInKeyboard(ctx.page, "Cafe\u0301 news");
          await ctx.page.click("#keyboardApply");
        },
        "e\u0301",
      ],
      ["a marker's name", () => typeMarker("Film 🎬"), "🎬"],
    ];
    const names = () => ctx.page.evaluate(() => [C.serialize(C.state.channelDoc), C.serialize(C.state.favDoc)]);
    const before = await names();
    for (const [where, enter, character] of cases) {
      await enter();
      assert.equal(await toast(), `“${character}” cannot be stored in this list's Windows-1252 file. Remove it from the name.`, where);
      assert.equal(await history(), 0, where);
      assert.deepEqual(await names(), before, where);
    }
  });
});

describe("names the program makes", () => {
  test("a marker is framed with em dashes and a new group has no star, and both save", async () => {
    await typeMarker("Film");
    const dashes = "—".repeat(8);
    assert.equal(await toast(), `Marker created: ${dashes} FILM ${dashes}`);
    await view("favorites");
    await ctx.page.click("#addFavGroupBtn");
    const saved = await ctx.page.evaluate(() => {
      const records = ORV_ADAPTERS.parseJsonStream(ORV_ADAPTERS.inspectChannelListBytes(new Uint8Array(exportChl())).text);
      return { channel: records.find((r) => r.Type === "ch").Name, groups: records.filter((r) => r.Type === "fav").map((r) => r.Name) };
    });
    assert.deepEqual(saved, { channel: `${dashes} FILM ${dashes}`, groups: ["News", "Sport", "NEW FAVORITE 3"] });
  });
});
