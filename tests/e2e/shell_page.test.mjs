// The page frame: what it starts with, switching views, the new-session button and leaving.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { favListXml, loadLists, openWorkspacePage, pageTexts } from "./workspace_fixture.mjs";

const ctx = useServiceAndBrowser({
  openPage: (context, url) => openWorkspacePage(context, url, { fakeClock: true }),
  fresh: "context",
});

const shownToast = () =>
  ctx.page.evaluate(() => {
    const box = document.getElementById("toast");
    return box.classList.contains("show") ? box.textContent : null;
  });

// The shown view as the page draws it: the active tab, the active sections and the state field.
const shownView = () =>
  ctx.page.evaluate(() => ({
    tabs: Array.from(document.querySelectorAll(".tab.active"), (tab) => tab.dataset.view),
    sections: Array.from(document.querySelectorAll(".view.active"), (section) => section.id),
    state: W.currentView(),
  }));

const viewIs = (name) => ({ tabs: [name], sections: [`view-${name}`], state: name });

describe("start-up", () => {
  test("the page starts empty with its whole frame, the list tabs disabled and the overview shown", async () => {
    assert.deepEqual(
      await pageTexts(ctx.page, [
        "createFavBtn", "saveBtn", "exportBtn", "zoomLevelBtn", "langBtn", "channelFileChip", "formatChip", "favFileChip",
        "overviewExportBtn", "overviewChannelFile", "overviewFavFile", "statusText", "validationState", "formatStatus",
        "positionTitle", "positionText", "confirmTitle",
      ]),
      {
        createFavBtn: "New Favorites",
        saveBtn: "Save + Backup",
        exportBtn: "Export Pair",
        zoomLevelBtn: "95%",
        langBtn: "AR",
        channelFileChip: "No channel list loaded",
        formatChip: "Format: —",
        favFileChip: "No favourites file loaded",
        overviewExportBtn: "Export Device Pair",
        overviewChannelFile: "No file selected",
        overviewFavFile: "No file selected",
        statusText: "Ready · open Velmora XML, CHL/BIN or NSVC",
        validationState: "No channel list loaded",
        formatStatus: "XML Receiver Safe",
        positionTitle: "Move selected channels",
        positionText: "Enter the first position for the selected channel(s).",
        confirmTitle: "Confirm",
      },
    );
    const frame = await ctx.page.evaluate(() => ({
      tabs: Array.from(document.querySelectorAll(".tab[data-view]"), (tab) => [tab.dataset.view, tab.textContent, tab.disabled]),
      disabled: ["createFavBtn", "overviewCreateFavBtn", "saveBtn", "exportBtn", "overviewExportBtn", "overviewAnalyzeBtn", "undoBtn", "redoBtn"].filter(
        (id) => document.getElementById(id).disabled,
      ),
      tooltips: ["undoBtn", "redoBtn", "newSessionBtn", "zoomOutBtn", "zoomLevelBtn", "zoomInBtn", "readingModeBtn", "checkUpdatesBtn", "langBtn"].map(
        (id) => [document.getElementById(id).textContent, document.getElementById(id).title],
      ),
      dialogs: ["keyboardModal", "positionModal", "confirmModal", "updateModal", "piconEditorModal"].map((id) => {
        const modal = document.getElementById(id);
        return [modal.classList.contains("open"), modal.getAttribute("aria-hidden"), getComputedStyle(modal).display];
      }),
      toastShown: document.getElementById("toast").classList.contains("show"),
      sections: Array.from(document.querySelectorAll(".views > .view"), (section) => section.id),
      root: [document.documentElement.lang, document.documentElement.dir],
    }));
    assert.deepEqual(frame.tabs, [
      ["overview", "▦Overview", false],
      ["satellites", "◉Satellites", true],
      ["transponders", "⌁Transponders", true],
      ["channels", "▤Channels", true],
      ["favorites", "★Favorites", true],
      ["diagnostics", "⚙Diagnostics", true],
      ["sources", "↻Data Sources", true],
      ["compare", "⇄Compare", true],
      ["picons", "▧Picons", true],
      ["about", "ⓘAbout", false],
    ]);
    assert.deepEqual(frame.disabled, ["createFavBtn", "overviewCreateFavBtn", "saveBtn", "exportBtn", "overviewExportBtn", "overviewAnalyzeBtn", "undoBtn", "redoBtn"]);
    assert.deepEqual(frame.tooltips, [
      ["↶", "Undo (Ctrl+Z)"],
      ["↷", "Redo (Ctrl+Y or Ctrl+Shift+Z)"],
      ["↺", "Close current files and start a new session"],
      ["−", "Zoom out"],
      ["95%", "Reset zoom"],
      ["＋", "Zoom in"],
      ["A◆", "Reading mode: compact / comfortable / Ultra Clear"],
      ["⇧", "Check for updates"],
      ["AR", "Arabic / English"],
    ]);
    assert.deepEqual(frame.dialogs, Array(5).fill([false, "true", "none"]));
    assert.equal(frame.toastShown, false);
    assert.deepEqual(frame.sections, ["overview", "satellites", "transponders", "channels", "favorites", "diagnostics", "sources", "compare", "picons", "about"].map((v) => `view-${v}`));
    assert.deepEqual(frame.root, ["en", "ltr"]);
    assert.deepEqual(await shownView(), viewIs("overview"));
  });

  test("every brand picture loads", async () => {
    const pictures = await ctx.page.evaluate(() =>
      Array.from(document.querySelectorAll("img"), (img) => [img.getAttribute("src"), img.complete && img.naturalWidth > 0]),
    );
    assert.deepEqual(
      [...new Set(pictures.map(([src]) => src))].sort(),
      ["assets/velmora-head.png", "assets/velmora-krestal-brand.png", "assets/velmora-krestal-showcase.jpg", "assets/velmora-studio-welcome.jpg"],
    );
    assert.deepEqual(pictures.filter(([, loaded]) => !loaded), []);
  });
});

describe("switching views", () => {
  const LIST_VIEWS = ["satellites", "transponders", "channels", "diagnostics", "sources", "compare", "picons"];

  test("without a channel list every list view is refused with its own message and the overview stays", async () => {
    for (const name of [...LIST_VIEWS, "favorites"]) {
      await ctx.page.evaluate((name) => W.setView(name), name);
      const expected = name === "favorites" ? "Open or create a favorites list to open Favorites." : `Open a channel list to open ${name}.`;
      assert.equal(await shownToast(), expected, name);
      assert.deepEqual(await shownView(), viewIs("overview"), name);
    }
  });

  test("the about view needs no list; force shows any view", async () => {
    await ctx.page.evaluate(() => W.setView("about"));
    assert.deepEqual(await shownView(), viewIs("about"));
    await ctx.page.evaluate(() => W.setView("channels", true));
    assert.deepEqual(await shownView(), viewIs("channels"));
    assert.equal(await shownToast(), null);
  });

  test("with a channel list alone Favorites is refused for 4200 ms; the other views open by their tabs", async () => {
    await loadLists(ctx.page);
    await ctx.page.evaluate(() => W.setView("favorites"));
    assert.equal(await shownToast(), "Open or create a favorites list to open Favorites.");
    assert.deepEqual(await shownView(), viewIs("overview"));
    await ctx.page.clock.runFor(4100);
    assert.notEqual(await shownToast(), null);
    await ctx.page.clock.runFor(200);
    assert.equal(await shownToast(), null);

    for (const name of LIST_VIEWS) {
      await ctx.page.click(`.tab[data-view="${name}"]`);
      assert.deepEqual(await shownView(), viewIs(name));
    }
  });

  test("with the pair Favorites opens, and a disabled tab ignores clicks", async () => {
    await loadLists(ctx.page, { fav: favListXml() });
    await ctx.page.click('.tab[data-view="favorites"]');
    assert.deepEqual(await shownView(), viewIs("favorites"));
    await ctx.page.evaluate(() => W.resetWorkspace({ silent: true }));
    await ctx.page.click('.tab[data-view="channels"]', { force: true });
    assert.deepEqual(await shownView(), viewIs("overview"));
    assert.equal(await shownToast(), null);
  });

  test("the diagnostics button of the overview switches to the diagnostics view", async () => {
    await loadLists(ctx.page);
    await ctx.page.click("#overviewAnalyzeBtn");
    assert.deepEqual(await shownView(), viewIs("diagnostics"));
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

describe("leaving the page", () => {
  for (const [name, dirty, asked] of [
    ["with unsaved changes the browser asks first", true, true],
    ["without them the page closes without a question", false, false],
  ]) {
    test(name, async () => {
      await loadLists(ctx.page);
      if (dirty) await ctx.page.evaluate(() => W.markDirty("both", "Edited"));
      // The browser asks only on a page the user has interacted with.
      await ctx.page.click("#summaryRow");
      const dialogs = [];
      ctx.page.on("dialog", (dialog) => {
        dialogs.push(dialog.type());
        dialog.accept();
      });
      const closed = new Promise((resolve) => ctx.page.once("close", resolve));
      await ctx.page.close({ runBeforeUnload: true });
      await closed;
      assert.deepEqual(dialogs, asked ? ["beforeunload"] : []);
    });
  }
});
