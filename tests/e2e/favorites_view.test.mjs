// The Favorites view: adding, moving and ordering favourites, groups added, sorted and deleted, each one
// undo step with both documents kept in step.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { loadLists } from "./workspace_fixture.mjs";
import { favXml, mainXml, openFavoritesPage, service } from "./favorites_fixture.mjs";
import { typeInKeyboard } from "./keyboard_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openFavoritesPage, resetPage: resetToStart });

const text = (id) => ctx.page.textContent(`#${id}`);
const groupRow = (name) => `#favGroupList .fav-group:has(.fav-group-name:text-is("${name}"))`;
const currentRow = (i) => `#currentFavList .fav-row[data-row="${i}"]`;
const availableRow = (i) => `#availableFavList .fav-row[data-row="${i}"]`;
const favRows = (tag = "dvbs_video_list") => ctx.page.evaluate((tag) => W.rows(W.state.favDoc, tag, ["name", "fav"]), tag);

async function showFavorites(lists) {
  await loadLists(ctx.page, lists);
  await ctx.page.evaluate(() => W.setView("favorites", true));
}

describe("adding channels", () => {
  test("a channel the group already holds asks first; keeping adds nothing", async () => {
    const groups = [["News", "1"]];
    await showFavorites({
      channel: mainXml({ groups, tv: [service(1)] }),
      fav: favXml({ groups, tv: [service(1, { fav: "1" })] }),
    });
    await ctx.page.click(availableRow(0));
    await ctx.page.click("#addSelectedToFavBtn");
    assert.equal(
      await text("confirmText"),
      "1 selected channel is already in “News” as the same service: S1 (19.2E). The receiver cannot safely store a second identical record in the same group. Move the existing channel to the end of this group instead? Other services of the same name are different channels.",
    );
    assert.equal(await text("confirmCancel"), "Keep existing position");
    await ctx.page.click("#confirmCancel");
    assert.equal(await text("toast"), "All selected channels already exist in News");
    assert.deepEqual(await favRows(), ["S1:1"]);
    assert.equal(await ctx.page.evaluate(() => W.state.history.length), 0);
  });

  test("another service of the same name on the same satellite is added without a question", async () => {
    const groups = [["News", "1"]];
    await showFavorites({
      channel: mainXml({ groups, tv: [service(1, { name: "Sport HD" }), service(2, { name: "Sport HD" })] }),
      fav: favXml({ groups, tv: [service(1, { name: "Sport HD", fav: "1" })] }),
    });
    await ctx.page.click(availableRow(1));
    await ctx.page.click("#addSelectedToFavBtn");
    assert.equal(await text("toast"), "1 channel(s) added to News");
    assert.deepEqual(await ctx.page.evaluate(() => W.rows(W.state.favDoc, "dvbs_video_list", ["name", "service_id", "fav"])), ["Sport HD:1:1", "Sport HD:2:1"]);
  });

  // Two selected channels may be the same favourite as one record of the group: it is asked about and
  // moved once.
  const groups = [["News", "1"]];
  // A marker made from nothing has neither frequency nor service id: only its name tells it apart.
  const marker = (attrs) => service(0, { name: "NEWS", freq: "00000", ...attrs });
  const counted = [
    ["two services of one name", [service(1, { name: "Sport HD" }), service(2, { name: "Sport HD" })], service(1, { name: "Sport HD", fav: "1" }), "Sport HD (19.2E)", "1 channel(s) added to News · 1 existing moved to end"],
    ["two markers of one name", [marker({}), marker({ polar: "V" })], marker({ fav: "1" }), "NEWS (19.2E)", "0 channel(s) added to News · 1 existing moved to end"],
  ];
  for (const [name, tv, held, listed, toast] of counted) {
    test(`${name}, one of them in the group: the question and the toast count the existing record once`, async () => {
      await showFavorites({ channel: mainXml({ groups, tv }), fav: favXml({ groups, tv: [held] }) });
      await ctx.page.click(availableRow(0));
      await ctx.page.click(availableRow(1), { modifiers: ["Control"] });
      await ctx.page.click("#addSelectedToFavBtn");
      const question = await text("confirmText");
      assert.equal(question.slice(0, question.indexOf(". ") + 1), `1 selected channel is already in “News” as the same service: ${listed}.`);
      await ctx.page.click("#confirmOk");
      assert.equal(await text("toast"), toast);
    });
  }

  test("a list opened in place of one as long offers its own channels to add", async () => {
    const groups = [["News", "1"]];
    await showFavorites({ channel: mainXml({ groups, tv: [service(1), service(2)] }), fav: favXml({ groups, tv: [service(1, { fav: "1" })] }) });
    await showFavorites({ channel: mainXml({ groups, tv: [service(3), service(4)] }), fav: favXml({ groups, tv: [] }) });
    assert.deepEqual(await ctx.page.$$eval("#availableFavList .fav-name", (names) => names.map((name) => name.textContent)), ["S3", "S4"]);
    await ctx.page.click(availableRow(0));
    await ctx.page.click("#addSelectedToFavBtn");
    assert.equal(await text("toast"), "1 channel(s) added to News");
    assert.deepEqual(await favRows(), ["S3:1"]);
  });

  test("two main records of one service are added once, at the group's end, as one undo step", async () => {
    const groups = [["News", "1"], ["Sport", "2"]];
    await showFavorites({
      channel: mainXml({ groups, tv: [service(1), service(2), service(2, { name: "S2 again" })] }),
      fav: favXml({ groups, tv: [service(1, { fav: "1" }), service(1, { fav: "2" })] }),
    });
    await ctx.page.click(availableRow(1));
    await ctx.page.click(availableRow(2), { modifiers: ["Control"] });
    await ctx.page.click("#addSelectedToFavBtn");
    assert.equal(await text("toast"), "1 channel(s) added to News");
    assert.deepEqual(await favRows(), ["S1:1", "S2:1", "S1:2"]);
    assert.equal(await text("currentFavCount"), "2 channels");
    await ctx.page.evaluate(() => W.undo());
    assert.deepEqual(await favRows(), ["S1:1", "S1:2"]);
  });

  test("channels dropped on the current group's list join it where they fall, in one undo step each", async () => {
    const groups = [["News", "1"]];
    await showFavorites({
      channel: mainXml({ groups, tv: [1, 2, 3, 4].map((sid) => service(sid)) }),
      fav: favXml({ groups, tv: [1, 2].map((sid) => service(sid, { fav: "1" })) }),
    });
    const available = (name) => `#availableFavList .fav-row:has(.fav-name:text-is("${name}")) .fav-name`;
    await ctx.page.click(available("S3"));
    await ctx.page.dragAndDrop(available("S3"), `${currentRow(1)} .fav-name`);
    await ctx.page.waitForFunction(() => W.state.history.length === 1);
    assert.deepEqual(await favRows(), ["S1:1", "S3:1", "S2:1"]);
    // Below the rows: the end of the group.
    await ctx.page.click(available("S4"));
    const below = await ctx.page.$eval("#currentFavList", (list) => {
      const rows = list.querySelectorAll(".fav-row");
      return { x: list.clientWidth / 2, y: rows[rows.length - 1].getBoundingClientRect().bottom - list.getBoundingClientRect().top + 12 };
    });
    await ctx.page.dragAndDrop(available("S4"), "#currentFavList", { targetPosition: below });
    await ctx.page.waitForFunction(() => W.state.history.length === 2);
    assert.deepEqual(await favRows(), ["S1:1", "S3:1", "S2:1", "S4:1"]);
    await ctx.page.evaluate(() => W.undo());
    assert.deepEqual(await favRows(), ["S1:1", "S3:1", "S2:1"]);
  });
});

describe("moving records", () => {
  test("rows dropped on the strip of their own group go to its end; rows dragged onto a row go before it", async () => {
    const groups = [["News", "1"]];
    await showFavorites({
      channel: mainXml({ groups, tv: [1, 2, 3, 4].map((sid) => service(sid)) }),
      fav: favXml({ groups, tv: [1, 2, 3, 4].map((sid) => service(sid, { fav: "1" })) }),
    });
    await ctx.page.click(currentRow(0));
    await ctx.page.dragAndDrop(`${currentRow(0)} .fav-name`, "#favDropZone");
    assert.deepEqual(await favRows(), ["S2:1", "S3:1", "S4:1", "S1:1"]);
    await ctx.page.click(`${currentRow(3)} .fav-name`);
    await ctx.page.dragAndDrop(`${currentRow(3)} .fav-name`, `${currentRow(0)} .fav-name`);
    assert.deepEqual(await favRows(), ["S1:1", "S2:1", "S3:1", "S4:1"]);
    assert.equal(await text("toast"), "1 item(s) moved together");
  });

  test("positions follow the shown list: three of ten TV records may start at 1 to 8, a radio record at 11 to 14", async () => {
    const groups = [["News", "1"]];
    const tv = Array.from({ length: 10 }, (_, i) => i + 1);
    const radio = [21, 22, 23, 24];
    await showFavorites({
      channel: mainXml({ groups, tv: tv.map((sid) => service(sid)), radio: radio.map((sid) => service(sid)) }),
      fav: favXml({ groups, tv: tv.map((sid) => service(sid, { fav: "1" })), radio: radio.map((sid) => service(sid, { fav: "1" })) }),
    });
    const bounds = async () => [await ctx.page.getAttribute("#positionInput", "min"), await ctx.page.getAttribute("#positionInput", "max")];
    for (const i of [2, 4, 6]) await ctx.page.click(`${currentRow(i)} .fav-name`, { modifiers: ["Control"] });
    await ctx.page.click("#moveFavChannelsBtn");
    assert.deepEqual(await bounds(), ["1", "8"]);
    await ctx.page.fill("#positionInput", "1");
    await ctx.page.click("#positionApply");
    assert.deepEqual((await favRows()).slice(0, 4), ["S3:1", "S5:1", "S7:1", "S1:1"]);
    assert.equal(await text("toast"), "3 channels moved to positions 1–3");
    await ctx.page.$eval("#currentFavList", (list) => (list.scrollTop = list.scrollHeight));
    await ctx.page.waitForSelector(`${currentRow(12)} .position-btn`);
    await ctx.page.click(`${currentRow(12)} .position-btn`);
    assert.deepEqual(await bounds(), ["11", "14"]);
    await ctx.page.fill("#positionInput", "11");
    await ctx.page.press("#positionInput", "Enter");
    assert.deepEqual(await favRows("dvbs_radio_list"), ["S23:1", "S21:1", "S22:1", "S24:1"]);
  });
});

describe("groups", () => {
  const five = [["A", "1"], ["B", "2"], ["C", "3"], ["D", "4"], ["E", "5"]];

  test("deleting group 2 of 5 renumbers the later groups in both documents and their records follow", async () => {
    await showFavorites({
      channel: mainXml({ groups: five, tv: [1, 2, 3].map((sid) => service(sid)) }),
      fav: favXml({ groups: five, tv: [service(1, { fav: "2" }), service(2, { fav: "3" }), service(3, { fav: "5" })] }),
    });
    await ctx.page.click(groupRow("B"));
    await ctx.page.click("#deleteFavGroupBtn");
    assert.equal(await text("confirmText"), "Delete “B” and its 1 channel(s)?");
    await ctx.page.click("#confirmOk");
    const groups = await ctx.page.evaluate(() => [W.groupRows(W.state.favDoc), W.groupRows(W.state.channelDoc)]);
    assert.deepEqual(groups, [["A:1", "C:2", "D:3", "E:4"], ["A:1", "C:2", "D:3", "E:4"]]);
    assert.deepEqual(await favRows(), ["S2:2", "S3:4"]);
    assert.equal(await text("toast"), "Favorite group deleted");
  });

  test("Apply groups stores the name order and renumbers; undo restores the order", async () => {
    const groups = [["Sport", "1"], ["Kids", "2"], ["News", "3"]];
    await showFavorites({
      channel: mainXml({ groups, tv: [service(1), service(2)] }),
      fav: favXml({ groups, tv: [service(1, { fav: "1" }), service(2, { fav: "3" })] }),
    });
    await ctx.page.click("#applyFavGroupSortBtn");
    assert.equal(await text("toast"), "Choose a favorite group sort first");
    await ctx.page.selectOption("#favGroupSort", "name-asc");
    await ctx.page.click("#applyFavGroupSortBtn");
    assert.deepEqual(await ctx.page.evaluate(() => W.groupRows(W.state.favDoc)), ["Kids:1", "News:2", "Sport:3"]);
    assert.deepEqual(await favRows(), ["S2:2", "S1:3"]);
    await ctx.page.evaluate(() => W.undo());
    assert.deepEqual(await ctx.page.evaluate(() => W.groupRows(W.state.favDoc)), ["Sport:1", "Kids:2", "News:3"]);
    assert.deepEqual(await favRows(), ["S1:1", "S2:3"]);
  });

  test("a group added to 53 is number 54, and the export check reports the group limit", async () => {
    const groups = Array.from({ length: 53 }, (_, i) => [`G${i + 1}`, String(i + 1)]);
    await showFavorites({ channel: mainXml({ groups, tv: [service(1)] }), fav: favXml({ groups, tv: [service(1, { fav: "1" })] }) });
    await ctx.page.click("#addFavGroupBtn");
    assert.deepEqual((await ctx.page.evaluate(() => W.groupRows(W.state.favDoc))).at(-1), "⭐ NEW FAVORITE 54:54");
    assert.equal(await ctx.page.textContent("#currentFavTitle"), "⭐ NEW FAVORITE 54");
    const errors = await ctx.page.evaluate(() => JSON.stringify(W.validateDocuments(W.formatSteps().checkContainer, { requirePair: true }).errors));
    assert.match(errors, /group/i);
  });

  test("rename through the keyboard prompt; an unchanged or empty name does nothing", async () => {
    const groups = [["News", "1"]];
    await showFavorites({ channel: mainXml({ groups, tv: [service(1)] }), fav: favXml({ groups, tv: [] }) });
    await ctx.page.click("#renameFavGroupBtn");
    await typeInKeyboard(ctx.page, "   ");
    await ctx.page.press("#keyboardPreview", "Enter");
    assert.equal(await ctx.page.evaluate(() => W.state.history.length), 0);
    await ctx.page.click("#renameFavGroupBtn");
    await typeInKeyboard(ctx.page, " Daily News ");
    await ctx.page.click("#keyboardApply");
    const groupsNow = await ctx.page.evaluate(() => [W.groupRows(W.state.favDoc), W.groupRows(W.state.channelDoc)]);
    assert.deepEqual(groupsNow, [["Daily News:1"], ["Daily News:1"]]);
    assert.equal(await text("toast"), "Favorite group renamed");
  });
});

describe("a new session", () => {
  test("the next pair's lists start at their top, not where the old pair's lists were scrolled", async () => {
    const groups = [["News", "1"]];
    const pair = (first) => {
      const sids = Array.from({ length: 200 }, (_, i) => first + i);
      return { channel: mainXml({ groups, tv: sids.map((sid) => service(sid)) }), fav: favXml({ groups, tv: sids.map((sid) => service(sid, { fav: "1" })) }) };
    };
    const lists = ["#currentFavList", "#availableFavList"];
    await showFavorites(pair(1));
    for (const list of lists) await ctx.page.$eval(list, (element) => (element.scrollTop = element.scrollHeight));
    await ctx.page.waitForFunction(() => W.favScroll.current > 0 && W.favScroll.available > 0);

    await ctx.page.click("#newSessionBtn");
    await ctx.page.waitForFunction(() => W.currentView() === "overview");
    await showFavorites(pair(1001));
    const tops = await ctx.page.evaluate((lists) => lists.map((list) => document.querySelector(list).scrollTop), lists);
    assert.deepEqual(tops, [0, 0]);
    assert.equal(await ctx.page.textContent(`${currentRow(0)} .fav-name`), "S1001");
    assert.equal(await ctx.page.textContent(`${availableRow(0)} .fav-name`), "S1001");
  });
});
