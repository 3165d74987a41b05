// The page of the application window when the window is closed: it tells the host whether its lists
// hold unsaved changes, and answers a close put to it after asking the user to save, discard or cancel.
// The test stands for the window: it holds the page's waits and answers one when it closes.
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { describe, test } from "node:test";
import { statusStarts, useServiceWithDialogs } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { mainListXml } from "./workspace_fixture.mjs";
import { pageTexts } from "./files_fixture.mjs";
import { installModules } from "../support/page_modules.mjs";

// The page as the window shows it, with its waits for a close held by the test.
async function openWindowPage(context, url) {
  const page = await context.newPage();
  const held = [];
  let arrived = () => {};
  await page.route("**/api/window/wait-close", (route) => {
    held.push(route);
    arrived();
  });
  // Closes the window: the page's held wait answers that a close is put to it.
  page.closeWindow = async () => {
    while (!held.length) await new Promise((resolve) => (arrived = resolve));
    await held.shift().fulfill({ json: { close: true, ok: true } });
  };
  await page.goto(url + "?desktop_session=ORV-DESKTOP-e2e");
  await installModules(page);
  await page.evaluate(() => (window.S = W.state));
  return page;
}

const ctx = useServiceWithDialogs({ openPage: openWindowPage, resetPage: resetToStart });
const { dialogs } = ctx;

async function openEditedList() {
  dialogs.write("mine.xml", mainListXml());
  dialogs.answer("mine.xml");
  await ctx.page.click("#openChannelBtn");
  await statusStarts(ctx.page, "mine.xml loaded");
  const reported = ctx.page.waitForRequest("**/api/window/unsaved");
  await ctx.page.evaluate(() => W.markDirty("channel", "edited"));
  assert.deepEqual((await reported).postDataJSON(), { unsaved: true });
}

// Closes the window and resolves what the page answers.
async function closeWindow(answerQuestion = async () => {}) {
  const answer = ctx.page.waitForRequest("**/api/window/close-answer");
  await ctx.page.closeWindow();
  await answerQuestion();
  return (await answer).postDataJSON();
}

const questionShown = () => ctx.page.waitForSelector("#confirmModal.open");

describe("closing the window", () => {
  test("with nothing unsaved the page agrees at once; the host hears of every change of that", async () => {
    dialogs.write("mine.xml", mainListXml());
    dialogs.answer("mine.xml");
    await ctx.page.click("#openChannelBtn");
    await statusStarts(ctx.page, "mine.xml loaded");
    assert.deepEqual(await closeWindow(), { close: true });
    assert.equal(await ctx.page.isVisible("#confirmModal"), false);

    const reports = [];
    const report = (request) => request.url().endsWith("/api/window/unsaved") && reports.push(request.postDataJSON());
    ctx.page.on("request", report);
    for (const step of ['W.markDirty("channel", "edited")', 'W.clearDirty()', 'W.markDirty("fav", "edited")', "W.resetWorkspace()"]) {
      const reported = ctx.page.waitForResponse("**/api/window/unsaved");
      await ctx.page.evaluate(step);
      await reported;
    }
    ctx.page.off("request", report);
    assert.deepEqual(reports, [{ unsaved: true }, { unsaved: false }, { unsaved: true }, { unsaved: false }]);
  });

  test("over unsaved changes the page asks whether to save, discard or cancel", async () => {
    await openEditedList();
    const answer = closeWindow();
    await questionShown();
    assert.deepEqual(await pageTexts(ctx.page, ["confirmTitle", "confirmText", "confirmOk", "confirmAlt", "confirmCancel"]), {
      confirmTitle: "Close the window",
      confirmText: "The lists have unsaved changes. Save them before closing?",
      confirmOk: "Save",
      confirmAlt: "Discard",
      confirmCancel: "Cancel",
    });
    assert.equal(await ctx.page.isVisible("#confirmAlt"), true);
    await ctx.page.keyboard.press("Escape");
    assert.deepEqual(await answer, { close: false }, "Escape cancels");

    // The dialog asks yes or no again for others: the third button hides.
    await ctx.page.evaluate(() => void W.confirmAction("Delete", "Delete?"));
    assert.equal(await ctx.page.isVisible("#confirmAlt"), false);
  });

  const cases = [
    { name: "Cancel keeps the window and the changes", button: "#confirmCancel", close: false, dirty: true, dialogs: 0 },
    { name: "Discard closes without saving", button: "#confirmAlt", close: true, dirty: true, dialogs: 0 },
    { name: "Save closes once the list is written", button: "#confirmOk", dialog: "saved.xml", close: true, dirty: false, dialogs: 1, status: "Channel XML saved successfully." },
    { name: "a cancelled save keeps the window", button: "#confirmOk", dialog: null, close: false, dirty: true, dialogs: 1, status: "Save cancelled" },
    { name: "a failed save keeps the window and says why", button: "#confirmOk", dialog: 5, close: false, dirty: true, dialogs: 1, status: "Save failed: " },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      await openEditedList();
      const before = readdirSync(dialogs.folder).sort();
      if ("dialog" in c) dialogs.answer(c.dialog);
      else dialogs.answer();
      const answer = await closeWindow(async () => {
        await questionShown();
        await ctx.page.click(c.button);
      });
      assert.deepEqual(answer, { close: c.close });
      assert.equal(await ctx.page.evaluate(() => S.dirty), c.dirty);
      assert.equal(dialogs.dialogCount(), c.dialogs);
      if (c.status) assert.ok((await pageTexts(ctx.page, ["statusText"])).statusText.startsWith(c.status));
      const written = readdirSync(dialogs.folder).filter((name) => !before.includes(name));
      assert.deepEqual(written, c.close && !c.dirty ? ["saved.xml"] : []);
    });
  }

  test("after a cancel the next close asks again", async () => {
    await openEditedList();
    const click = (button) => async () => {
      await questionShown();
      await ctx.page.click(button);
    };
    assert.deepEqual(await closeWindow(click("#confirmCancel")), { close: false });
    assert.deepEqual(await closeWindow(click("#confirmAlt")), { close: true });
  });
});
