// The review before a save: what the written file will differ in from the file on disk, including what
// the receiver-safe preparation removes, shown before anything is written; Cancel writes nothing.
import assert from "node:assert/strict";
import { beforeEach, describe, test } from "node:test";
import { useServiceWithDialogs } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { openWorkspacePage } from "./workspace_fixture.mjs";
import { ASTRA, channelXml, favXml, groupsXml, listXml } from "../support/xml_lists.mjs";

// The setting is read at each save, so one page serves every test.
const ctx = useServiceWithDialogs({ openPage: openWorkspacePage, resetPage: resetToStart });
const { dialogs } = ctx;

// Thirty channels and a second record of the fifth service, which the receiver-safe file leaves out.
const channels = Array.from({ length: 30 }, (_, i) => channelXml({ name: `TV ${i + 1}`, service_id: String(i + 1) }));
const MAIN = listXml({ satellites: ASTRA, groups: groupsXml(["News"]), tv: [...channels, channelXml({ name: "TV 5 again", service_id: "5" })] });
const FAV = favXml({ groups: groupsXml(["News"]), tv: [channelXml({ name: "TV 1", service_id: "1", fav: "1" })] });

const shown = () => ctx.page.evaluate(() => document.getElementById("saveReviewModal").classList.contains("open"));

async function openPair(reviewEverySave = false) {
  await ctx.page.evaluate(
    async ({ main, fav, reviewEverySave }) => {
      if (reviewEverySave) localStorage.setItem("orv-save-review", JSON.stringify({ skipSmall: false }));
      await W.loadUserFile(new File([main], "channel_list.xml"));
      await W.loadUserFile(new File([fav], "fav_list.xml"));
    },
    { main: MAIN, fav: FAV, reviewEverySave },
  );
}

// The TV list reversed as one undo step.
const reverseTv = () =>
  ctx.page.evaluate(() => {
    W.recordStep("reverse", () => W.writeDisplayOrder(W.state.tv.slice().reverse()));
    W.markDirty("channel", "reversed");
    W.rebuildModels();
  });

// The counts of a comparison of the opened file with the saved one, as the review words them.
const writtenCounts = () =>
  ctx.page.evaluate(
    async ([original, saved]) => {
      const a = await W.readReferenceList(new File([original], "channel_list.xml"));
      const b = await W.readReferenceList(new File([saved], "saved.xml"));
      const result = W.compareLists(a.snapshot, b.snapshot);
      return ["channels", "satellites", "transponders", "groups"].map(
        (kind) => `${result[kind].onlyB.length} added · ${result[kind].onlyA.length} removed · ${result[kind].changed.length} changed`,
      );
    },
    [MAIN, dialogs.read("saved.xml").toString("utf8")],
  );

describe("review before saving", () => {
  beforeEach(() => dialogs.answer());

  test("an edit made while the review is open stays unsaved", async () => {
    await openPair();
    await reverseTv();
    dialogs.answer("saved.xml", "saved_fav.xml");
    await ctx.page.click("#saveBtn");
    await ctx.page.waitForFunction(() => document.getElementById("saveReviewModal").classList.contains("open"));
    await ctx.page.evaluate(() => {
      W.recordStep("rename", () => W.state.tv[0].node.setAttribute("name", "edited meanwhile"));
      W.markDirty("channel", "edited");
    });
    await ctx.page.click("#saveReviewOk");
    await ctx.page.waitForFunction(() => /saved/i.test(document.getElementById("statusText").textContent));
    assert.match(await ctx.page.textContent("#statusText"), / · changes made meanwhile are not saved$/);
    assert.equal(await ctx.page.evaluate(() => W.state.dirty), true);
  });

  test("a large change is reviewed, and the review lists what the save then writes", async () => {
    await openPair();
    await reverseTv();
    dialogs.answer("saved.xml", "saved_fav.xml");
    await ctx.page.click("#saveBtn");
    await ctx.page.waitForFunction(() => document.getElementById("saveReviewModal").classList.contains("open"));
    const counts = await ctx.page.$$eval("#saveReviewCounts .review-count span", (spans) => spans.map((span) => span.textContent));
    assert.equal(dialogs.dialogCount(), 0, "nothing is written while the review is open");
    assert.equal(await ctx.page.textContent("#statusText"), "Review the changes before saving…");
    await ctx.page.click("#saveReviewOk");
    await ctx.page.waitForFunction(() => /saved/i.test(document.getElementById("statusText").textContent));

    const written = await writtenCounts();
    assert.deepEqual(counts, written);
    assert.match(counts[0], /^0 added · 1 removed · \d+ changed$/, "the duplicate the receiver keeps once is removed");
  });

  test("the first review compares with the file as opened, whatever was edited before it", async () => {
    await openPair(true);
    // Edits of every kind the copy of the opened list must not take in: a lock (read from the record,
    // not kept in its model), a rename, a deletion, a satellite's name.
    await ctx.page.evaluate(() => {
      W.recordStep("edits", () => {
        W.state.tv[1].node.setAttribute("locked", "1");
        W.state.tv[2].node.setAttribute("name", "Renamed");
        W.state.tv[3].node.remove();
        W.state.channelDoc.querySelector("sat").setAttribute("name", "Renamed satellite");
      });
      W.markDirty("channel", "edited");
      W.rebuildModels();
    });
    dialogs.answer("saved.xml", "saved_fav.xml");
    await ctx.page.click("#saveBtn");
    await ctx.page.waitForFunction(() => document.getElementById("saveReviewModal").classList.contains("open"));
    const counts = await ctx.page.$$eval("#saveReviewCounts .review-count span", (spans) => spans.map((span) => span.textContent));
    await ctx.page.click("#saveReviewOk");
    await ctx.page.waitForFunction(() => /saved/i.test(document.getElementById("statusText").textContent));
    const written = await writtenCounts();
    assert.deepEqual(counts, written);
    assert.match(counts[0], /^0 added · 2 removed · [1-9]\d* changed$/, "the deleted record and the duplicate go, the lock and the rename show");
    assert.equal(counts[1], "0 added · 0 removed · 1 changed");
  });

  test("Cancel writes nothing and says the save was cancelled", async () => {
    await openPair();
    await reverseTv();
    dialogs.answer("saved.xml", "saved_fav.xml");
    await ctx.page.click("#saveBtn");
    await ctx.page.waitForFunction(() => document.getElementById("saveReviewModal").classList.contains("open"));
    await ctx.page.keyboard.press("Escape");
    await ctx.page.waitForFunction(() => /cancel/i.test(document.getElementById("statusText").textContent));
    assert.equal(dialogs.dialogCount(), 0);
    assert.equal(await shown(), false);
  });

  test("after a save, the next review shows just what changed since", async () => {
    await openPair(true);
    dialogs.answer("saved.xml", "saved_fav.xml");
    await ctx.page.click("#saveBtn");
    await ctx.page.waitForFunction(() => document.getElementById("saveReviewModal").classList.contains("open"));
    await ctx.page.click("#saveReviewOk");
    await ctx.page.waitForFunction(() => /saved/i.test(document.getElementById("statusText").textContent));
    await ctx.page.evaluate(() => {
      W.recordStep("rename", () => W.state.tv[3].node.setAttribute("name", "Renamed"));
      W.markDirty("channel", "renamed");
      W.rebuildModels();
    });
    dialogs.answer("saved.xml", "saved_fav.xml");
    await ctx.page.click("#saveBtn");
    await ctx.page.waitForFunction(() => document.getElementById("saveReviewModal").classList.contains("open"));
    const counts = await ctx.page.$$eval("#saveReviewCounts .review-count span", (spans) => spans.map((span) => span.textContent));
    assert.deepEqual(counts, ["0 added · 0 removed · 1 changed", "0 added · 0 removed · 0 changed", "0 added · 0 removed · 0 changed", "0 added · 0 removed · 0 changed"]);
    await ctx.page.click("#saveReviewCancel");
  });

  test("small changes are saved without a review unless every save is to be reviewed", async () => {
    const renameFirst = () =>
      ctx.page.evaluate(() => {
        W.recordStep("rename", () => W.state.tv[0].node.setAttribute("name", "First"));
        W.markDirty("channel", "renamed");
        W.rebuildModels();
      });
    await openPair(true);
    await renameFirst();
    dialogs.answer("saved.xml", "saved_fav.xml");
    await ctx.page.click("#saveBtn");
    await ctx.page.waitForFunction(() => document.getElementById("saveReviewModal").classList.contains("open"));
    await ctx.page.check("#saveReviewSkipSmall");
    await ctx.page.click("#saveReviewOk");
    await ctx.page.waitForFunction(() => /saved/i.test(document.getElementById("statusText").textContent));

    await renameFirst();
    dialogs.answer("saved.xml", "saved_fav.xml");
    await ctx.page.click("#saveBtn");
    while (dialogs.dialogCount() < 2) await ctx.page.waitForTimeout(50);
    assert.equal(await shown(), false, "both files were written without a review");
  });
});
