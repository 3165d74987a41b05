// The page frame: switching views and the new-session button, on one page reset before each test.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { favListXml, loadLists, openWorkspacePage, pageTexts } from "./workspace_fixture.mjs";
import { shownView, viewIs } from "./shell_fixture.mjs";

const ctx = useServiceAndBrowser({
  openPage: (context, url) => openWorkspacePage(context, url, { fakeClock: true }),
  resetPage: resetToStart,
});

const shownToast = () =>
  ctx.page.evaluate(() => {
    const box = document.getElementById("toast");
    return box.classList.contains("show") ? box.textContent : null;
  });

describe("switching views", () => {
  const LIST_VIEWS = ["satellites", "transponders", "channels", "diagnostics", "sources", "compare", "picons"];

  test("without a channel list every list view is refused with its own message and the overview stays", async () => {
    for (const name of [...LIST_VIEWS, "favorites"]) {
      await ctx.page.evaluate((name) => W.setView(name), name);
      const expected = name === "favorites" ? "Open or create a favorites list to open Favorites." : `Open a channel list to open ${name}.`;
      assert.equal(await shownToast(), expected, name);
      assert.deepEqual(await shownView(ctx.page), viewIs("overview"), name);
    }
  });

  test("the about view needs no list; force shows any view", async () => {
    await ctx.page.evaluate(() => W.setView("about"));
    assert.deepEqual(await shownView(ctx.page), viewIs("about"));
    await ctx.page.evaluate(() => W.setView("channels", true));
    assert.deepEqual(await shownView(ctx.page), viewIs("channels"));
    assert.equal(await shownToast(), null);
  });

  test("with a channel list alone Favorites is refused for 4200 ms; the other views open by their tabs", async () => {
    await loadLists(ctx.page);
    await ctx.page.evaluate(() => W.setView("favorites"));
    assert.equal(await shownToast(), "Open or create a favorites list to open Favorites.");
    assert.deepEqual(await shownView(ctx.page), viewIs("overview"));
    await ctx.page.clock.runFor(4100);
    assert.notEqual(await shownToast(), null);
    await ctx.page.clock.runFor(200);
    assert.equal(await shownToast(), null);

    for (const name of LIST_VIEWS) {
      await ctx.page.click(`.tab[data-view="${name}"]`);
      assert.deepEqual(await shownView(ctx.page), viewIs(name));
    }
  });

  test("with the pair Favorites opens, and a disabled tab ignores clicks", async () => {
    await loadLists(ctx.page, { fav: favListXml() });
    await ctx.page.click('.tab[data-view="favorites"]');
    assert.deepEqual(await shownView(ctx.page), viewIs("favorites"));
    await ctx.page.evaluate(() => W.resetWorkspace({ silent: true }));
    await ctx.page.click('.tab[data-view="channels"]', { force: true });
    assert.deepEqual(await shownView(ctx.page), viewIs("overview"));
    assert.equal(await shownToast(), null);
  });

  test("the diagnostics button of the overview switches to the diagnostics view", async () => {
    await loadLists(ctx.page);
    await ctx.page.click("#overviewAnalyzeBtn");
    assert.deepEqual(await shownView(ctx.page), viewIs("diagnostics"));
  });
});

describe("new session", () => {
  test("unsaved changes are discarded only after the question is confirmed", async () => {
    await loadLists(ctx.page);
    await ctx.page.evaluate(() => W.markDirty("channel", "Edited"));
    await ctx.page.click("#newSessionBtn");
    assert.deepEqual(await pageTexts(ctx.page, ["confirmTitle", "confirmText", "confirmOk", "confirmCancel"]), {
      confirmTitle: "Start new session",
      confirmText: "Close the current files and discard unsaved changes?",
      confirmOk: "Confirm",
      confirmCancel: "Cancel",
    });
    assert.equal(await ctx.page.getAttribute("#confirmOk", "class"), "btn danger");
    await ctx.page.click("#confirmCancel");
    assert.deepEqual(await ctx.page.evaluate(() => [W.state.channelDoc !== null, W.state.dirty]), [true, true]);

    await ctx.page.click("#newSessionBtn");
    await ctx.page.click("#confirmOk");
    assert.deepEqual(await ctx.page.evaluate(() => [W.state.channelDoc, W.state.dirty]), [null, false]);
    assert.equal(await shownToast(), "New empty session started");
  });

  test("without unsaved changes the session restarts at once", async () => {
    await loadLists(ctx.page);
    await ctx.page.click("#newSessionBtn");
    assert.equal(await ctx.page.evaluate(() => document.getElementById("confirmModal").classList.contains("open")), false);
    assert.equal(await ctx.page.evaluate(() => W.state.channelDoc), null);
    assert.equal(await shownToast(), "New empty session started");
  });
});
