// Channel edits from the Channels view: each is one undo step, keeps the favourite copies in step, and
// refuses with its message while changing nothing.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { channelList, favoritesOf, listNames, openChannelsPage, showChannels } from "./channels_fixture.mjs";
import { typeInKeyboard } from "./keyboard_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openChannelsPage, resetPage: resetToStart });

const text = (id) => ctx.page.textContent(`#${id}`);
const row = (i) => `#channelVirtualSpace .channel-row[data-row="${i}"] .cell-name`;
const snapshot = () => ctx.page.evaluate(() => [W.serialize(W.state.channelDoc), W.state.favDoc ? W.serialize(W.state.favDoc) : null]);
const historyLength = () => ctx.page.evaluate(() => W.state.history.length);
const records = (doc, attrs) =>
  ctx.page.evaluate(
    ([doc, attrs]) => Array.from(W.state[doc].querySelectorAll("dvbs_video_list > channel"), (n) => attrs.map((a) => n.getAttribute(a)).join("|")),
    [doc, attrs],
  );

// The step undoes to exactly the documents before it.
async function undoesTo(before) {
  await ctx.page.evaluate(() => W.undo());
  assert.deepEqual(await snapshot(), before);
}

describe("the properties editor", () => {
  const pair = {
    channel: channelList({ tv: ["News", "Film"] }),
    fav: favoritesOf({
      tv: [
        { name: "News", service_id: "100", fav: "1" },
        { name: "News", service_id: "100", fav: "2" },
        { name: "My News", service_id: "100", fav: "2", symbolrate: "22000" },
      ],
    }),
  };

  test("copies under the old name are renamed, a renamed copy keeps its name, all take rate, polarisation and quality", async () => {
    await showChannels(ctx.page, pair);
    const before = await snapshot();
    await ctx.page.click(row(0));
    assert.equal(await text("selectedChannelSummary"), "19.2E · 11362 H · SID 100");
    assert.equal(await ctx.page.inputValue("#chFavMemberships"), "1, 2");
    await ctx.page.fill("#chName", "  News HD ");
    await ctx.page.fill("#chSr", "27500");
    await ctx.page.fill("#chFreq", "11494");
    await ctx.page.selectOption("#chPol", "V");
    // Quality reads as the table shows it and is stored as 0 or 1.
    assert.deepEqual(await ctx.page.$$eval("#chHd option", (options) => options.map((o) => `${o.value}=${o.textContent}`)), ["0=SD", "1=HD"]);
    await ctx.page.selectOption("#chHd", { label: "HD" });
    await ctx.page.click("#applyChannelBtn");
    assert.equal(await text("toast"), "Channel changes applied");
    assert.equal(await text("statusText"), "Channel and all favorite occurrences updated");
    assert.deepEqual(await records("channelDoc", ["name", "freq", "symbolrate", "polar", "HD"]), ["News HD|11494|27500|V|1", "Film|11362|22000|H|0"]);
    assert.deepEqual(await records("favDoc", ["name", "freq", "symbolrate", "polar", "HD"]), [
      "News HD|11494|27500|V|1",
      "News HD|11494|27500|V|1",
      "My News|11494|27500|V|1",
    ]);
    assert.equal(await historyLength(), 1);
    await undoesTo(before);
  });

  test("without one channel selected the editor is empty and applying refuses", async () => {
    await showChannels(ctx.page, pair);
    assert.equal(await text("channelInspectorTitle"), "No channel selected");
    assert.equal(await ctx.page.isDisabled("#applyChannelBtn"), true);
    await ctx.page.evaluate(async () => (await import("/app/commands/channel_commands.js")).applyChannelEdits({}));
    assert.equal(await text("toast"), "Select one channel to edit");
    assert.equal(await historyLength(), 0);
  });
});

describe("adding, duplicating, deleting, locking", () => {
  test("Add copies a selected channel of the shown type, else makes a fresh channel on the chosen satellite", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["A"], radio: ["R"] }) });
    await ctx.page.click(row(0));
    await ctx.page.click("#addChannelBtn");
    assert.deepEqual(await listNames(ctx.page), ["A", "A COPY"]);
    assert.equal(await text("channelSelectionBadge"), "1 selected");
    await ctx.page.selectOption("#channelTypeFilter", "radio");
    await ctx.page.click(row(0));
    await ctx.page.selectOption("#channelTypeFilter", "tv");
    await ctx.page.evaluate(() => (W.state.selectedChannel = W.state.radio[0]));
    const hotbird = await ctx.page.$eval("#channelSatFilter", (box) => Array.from(box.options).find((o) => o.text.startsWith("Hotbird")).value);
    await ctx.page.selectOption("#channelSatFilter", hotbird);
    await ctx.page.click("#addChannelBtn");
    const fresh = await ctx.page.evaluate(() => {
      const node = W.state.channelDoc.querySelector("dvbs_video_list").lastElementChild;
      return node.getAttributeNames().map((n) => `${n}=${node.getAttribute(n)}`);
    });
    assert.deepEqual(fresh.slice(0, 3), ["name=New Channel", "HD=0", "locked=0"]);
    assert.deepEqual(fresh.slice(-7), ["signal_type=satellite", "angel=13.0E", "lnb1=9750", "lnb2=10600", "freq=00000", "symbolrate=27500", "polar=H"]);
    assert.equal(fresh.length, 36);
    assert.equal(await text("toast"), "New channel added");
  });

  test("Duplicate puts a copy after each selected channel and selects the copies", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["A", "B", "C"] }) });
    await ctx.page.click(row(0));
    await ctx.page.click(row(2), { modifiers: ["Control"] });
    await ctx.page.click(".menu > summary");
    await ctx.page.click("#duplicateChannelBtn");
    assert.deepEqual(await listNames(ctx.page), ["A", "A COPY", "B", "C", "C COPY"]);
    assert.equal(await text("toast"), "2 channels duplicated");
    assert.equal(await text("channelSelectionBadge"), "2 selected");
  });

  test("Delete asks, then removes the channels and favourites of the same type, angle, frequency and SID", async () => {
    await showChannels(ctx.page, {
      channel: channelList({ tv: ["A", "B"] }),
      fav: favoritesOf({ tv: [{ name: "A", service_id: "100", fav: "1", symbolrate: "27500" }, { name: "B", service_id: "101", fav: "1" }] }),
    });
    const before = await snapshot();
    await ctx.page.click(row(0));
    await ctx.page.click(".menu > summary");
    await ctx.page.click("#deleteChannelsBtn");
    assert.equal(await text("confirmText"), "Delete 1 selected channel(s)? Matching favorite copies will also be removed.");
    await ctx.page.click("#confirmCancel");
    assert.deepEqual(await snapshot(), before, "a cancel changes nothing");
    await ctx.page.click(".menu > summary");
    await ctx.page.click("#deleteChannelsBtn");
    await ctx.page.click("#confirmOk");
    assert.deepEqual(await listNames(ctx.page), ["B"]);
    assert.deepEqual(await listNames(ctx.page, "favDoc"), ["B"], "the favourite with another symbol rate went too");
    assert.equal(await text("toast"), "Selected channels deleted");
    await undoesTo(before);
  });

  test("Deleting one of two records of a service keeps its favourites; deleting the last removes them", async () => {
    const service = { service_id: "300", fav: "1" };
    await showChannels(ctx.page, {
      channel: channelList({ tv: [{ name: "Twin", ...service }, "Other", { name: "Twin", ...service }] }),
      fav: favoritesOf({ tv: [{ name: "Twin", ...service }] }),
    });
    const remove = (i) =>
      ctx.page.evaluate(async (i) => {
        const { deleteSelectedChannels } = await import("/app/commands/channel_commands.js");
        W.state.selectedChannelNodes = new Set([W.state.tv[i].node]);
        const question = deleteSelectedChannels();
        document.getElementById("confirmOk").click();
        await question;
      }, i);
    await remove(2);
    assert.deepEqual(await listNames(ctx.page), ["Twin", "Other"]);
    assert.deepEqual(await records("favDoc", ["name", "fav"]), ["Twin|1"], "the record carrying the favourite stays");
    assert.deepEqual(await records("channelDoc", ["name", "fav"]), ["Twin|1", "Other|0"]);
    await remove(0);
    assert.deepEqual(await listNames(ctx.page, "favDoc"), []);
  });

  test("the change chip follows undo and redo back to the list as opened", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["A", "B"] }) });
    const chip = () => text("dirtyChip");
    await ctx.page.click(row(0));
    await ctx.page.click("#lockToggleBtn");
    await ctx.page.click("#lockToggleBtn");
    assert.equal(await chip(), "Unsaved");
    await ctx.page.click("#undoBtn");
    assert.equal(await chip(), "Unsaved", "one step is still applied");
    await ctx.page.click("#undoBtn");
    assert.equal(await chip(), "Saved");
    await ctx.page.click("#redoBtn");
    assert.equal(await chip(), "Unsaved");
  });

  test("Toggle lock locks a mixed selection, then unlocks it", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: [{ name: "A", locked: "1" }, "B"] }) });
    await ctx.page.click(row(0));
    await ctx.page.click(row(1), { modifiers: ["Control"] });
    await ctx.page.click("#lockToggleBtn");
    assert.deepEqual(await records("channelDoc", ["locked"]), ["1", "1"]);
    assert.equal(await text("toast"), "2 channel lock status updated");
    await ctx.page.click("#lockToggleBtn");
    assert.deepEqual(await records("channelDoc", ["locked"]), ["0", "0"]);
  });
});

describe("moving to a position", () => {
  const ten = Array.from({ length: 10 }, (_, i) => `C${i + 1}`);

  test("three channels moved to 1 keep their order; the dialog offers starts up to 8", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ten }) });
    const before = await snapshot();
    await ctx.page.click(row(6));
    await ctx.page.click(row(2), { modifiers: ["Control"] });
    await ctx.page.click(row(8), { modifiers: ["Control"] });
    await ctx.page.click("#moveSelectedChannelsBtn");
    assert.equal(await ctx.page.getAttribute("#positionInput", "max"), "8");
    assert.equal(await ctx.page.inputValue("#positionInput"), "3");
    assert.equal(await text("positionTitle"), "Move selected channels to position");
    await ctx.page.fill("#positionInput", "1");
    await ctx.page.click("#positionApply");
    assert.deepEqual(await listNames(ctx.page), ["C3", "C7", "C9", "C1", "C2", "C4", "C5", "C6", "C8", "C10"]);
    assert.equal(await text("toast"), "3 channels moved to positions 1–3");
    assert.equal(await historyLength(), 1);
    await undoesTo(before);
  });

  test("channels given in any order move in list order, however many", async () => {
    const twenty = Array.from({ length: 20 }, (_, i) => `C${i + 1}`);
    await showChannels(ctx.page, { channel: channelList({ tv: twenty }) });
    // Ten given out of order, then two (C1 now stands before C19): many nodes are put in order by one walk
    // over the list, a few by comparing them.
    const moved = await ctx.page.evaluate(() => {
      const nodes = Array.from(W.state.channelDoc.querySelectorAll("dvbs_video_list > channel"));
      const many = W.moveToPosition([19, 3, 17, 5, 15, 7, 13, 9, 11, 1].map((i) => nodes[i]), 1).map((n) => n.getAttribute("name"));
      const few = W.moveToPosition([nodes[18], nodes[0]], 3).map((n) => n.getAttribute("name"));
      return { many, few };
    });
    assert.deepEqual(moved, { many: ["C2", "C4", "C6", "C8", "C10", "C12", "C14", "C16", "C18", "C20"], few: ["C1", "C19"] });
  });

  test("the position button moves its channel alone; a sorted table returns to receiver order", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ten }) });
    await ctx.page.selectOption("#channelSort", "name-desc");
    await ctx.page.click(`#channelVirtualSpace .channel-row[data-row="0"] .position-btn`);
    assert.equal(await text("positionTitle"), "Move channel to position");
    await ctx.page.fill("#positionInput", "1");
    await ctx.page.press("#positionInput", "Enter");
    assert.deepEqual((await listNames(ctx.page)).slice(0, 2), ["C10", "C1"]);
    assert.equal(await ctx.page.inputValue("#channelSort"), "original");
    assert.equal(await text("toast"), "Channel moved to position 1");
  });

  test("after a move the table shows the moved channel two rows below its top", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: Array.from({ length: 300 }, (_, i) => `C${i + 1}`) }) });
    await ctx.page.click(row(4));
    await ctx.page.click("#moveSelectedChannelsBtn");
    await ctx.page.fill("#positionInput", "200");
    await ctx.page.click("#positionApply");
    const moved = `#channelVirtualSpace .channel-row[data-row="199"]`;
    await ctx.page.waitForSelector(moved);
    const shown = await ctx.page.$eval(moved, (row) => ({
      name: row.querySelector(".cell-name").textContent.trim(),
      rowsAbove: Math.round(document.getElementById("channelScroll").scrollTop / row.offsetHeight),
    }));
    assert.deepEqual(shown, { name: "C5", rowsAbove: 197 });
  });

  test("every reorder keeps each position's channel number, and undo gives the numbers back", async () => {
    const numbered = ten.map((name, i) => ({ name, lcn: String(i + 1) }));
    // Each as the page makes it: one undo step.
    const reorders = [
      ["move to a position", () => W.recordStep("move", () => W.moveToPosition([W.state.tv[9].node], 1)), ["C10", "C1"]],
      ["drag beside another row", () => W.reorderChannels([W.state.tv[0].node], W.state.tv[2].node), ["C2", "C3", "C1"]],
      ["apply a sort", () => W.applyChannelViewOrder(W.state.tv.slice().reverse(), "name-desc"), ["C10", "C9"]],
      ["order like another list", () => W.recordStep("order", () => W.orderLike(W.state.tv.map((m, i) => [{ type: "tv", node: m.node }, { position: 10 - i }]))), ["C10", "C9"]],
    ];
    for (const [name, reorder, first] of reorders) {
      await showChannels(ctx.page, { channel: channelList({ tv: numbered }) });
      const before = await snapshot();
      await ctx.page.evaluate(reorder);
      assert.deepEqual((await listNames(ctx.page)).slice(0, first.length), first, name);
      assert.deepEqual(await records("channelDoc", ["lcn"]), ten.map((_, i) => String(i + 1)), name);
      await undoesTo(before);
    }
  });

  test("Move group takes the marker section around the selected channel, and refuses above the first marker", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["A", "--- NEWS ---", "N1", "N2", "--- FILM ---", "F1"] }) });
    await ctx.page.click(row(0));
    await ctx.page.click("#moveChannelGroupBtn");
    assert.equal(await text("toast"), "No marker starts this section. Select several channels to move them as a group.");
    await ctx.page.click(row(3));
    await ctx.page.click("#moveChannelGroupBtn");
    assert.equal(await text("positionTitle"), "Move channel group to position");
    await ctx.page.fill("#positionInput", "1");
    await ctx.page.click("#positionApply");
    assert.deepEqual(await listNames(ctx.page), ["--- NEWS ---", "N1", "N2", "A", "--- FILM ---", "F1"]);
  });
});

describe("markers", () => {
  test("Make Marker asks, takes a name, and marks the channel and its favourite copies, each keeping its first name", async () => {
    await showChannels(ctx.page, {
      channel: channelList({ tv: ["Info", "B"] }),
      fav: favoritesOf({ tv: [{ name: "Info", service_id: "100", fav: "1" }] }),
    });
    const before = await snapshot();
    await ctx.page.click(row(0));
    await ctx.page.click("#makeMarkerBtn");
    assert.equal(
      await text("confirmText"),
      "Use “Info” (19.2E · 11362 H · SID 100) as a separator? The technical service remains unchanged, so the receiver keeps a valid channel record. Only its displayed name becomes the marker.",
    );
    await ctx.page.click("#confirmOk");
    assert.equal(await ctx.page.inputValue("#keyboardPreview"), "NEW SECTION");
    await typeInKeyboard(ctx.page, "— news —");
    await ctx.page.click("#keyboardApply");
    const marker = `${"─".repeat(8)} NEWS ${"─".repeat(8)}`;
    assert.deepEqual(await records("channelDoc", ["name", "orv_marker", "orv_marker_original_name"]), [`${marker}|1|Info`, "B||"]);
    assert.deepEqual(await records("favDoc", ["name", "orv_marker", "orv_marker_original_name"]), [`${marker}|1|Info`]);
    assert.equal(await text("toast"), `Marker created: ${marker}`);
    assert.equal(await historyLength(), 1);

    // A marker made again offers its own text and keeps the first original name.
    await ctx.page.click("#makeMarkerBtn");
    await ctx.page.click("#confirmOk");
    assert.equal(await ctx.page.inputValue("#keyboardPreview"), "NEWS");
    await typeInKeyboard(ctx.page, "sport");
    await ctx.page.press("#keyboardPreview", "Enter");
    assert.deepEqual((await records("channelDoc", ["name", "orv_marker_original_name"]))[0], `${"─".repeat(8)} SPORT ${"─".repeat(8)}|Info`);
    await ctx.page.evaluate(() => W.undo());
    await undoesTo(before);
  });

  test("Delete Marker removes only marker rows, with the names in the question", async () => {
    await showChannels(ctx.page, { channel: channelList({ tv: ["--- A ---", "X", "--- B ---", "--- C ---", "--- D ---", "--- E ---"] }) });
    for (const i of [0, 2, 3, 4, 5]) await ctx.page.click(row(i), { modifiers: ["Control"] });
    await ctx.page.click("#deleteMarkerBtn");
    assert.equal(await text("confirmText"), "Delete 5 markers from the main list and all matching favorite groups? --- A ---, --- B ---, --- C --- and 2 more");
    await ctx.page.click("#confirmOk");
    assert.deepEqual(await listNames(ctx.page), ["X"]);
    assert.equal(await text("toast"), "5 markers deleted");
  });
});
