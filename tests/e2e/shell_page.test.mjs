// The page frame: what a new page starts with, and leaving it.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { loadLists, openWorkspacePage, pageTexts } from "./workspace_fixture.mjs";
import { shownView, viewIs } from "./shell_fixture.mjs";

const ctx = useServiceAndBrowser({
  openPage: (context, url) => openWorkspacePage(context, url, { fakeClock: true }),
  fresh: "context",
});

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
    assert.deepEqual(await shownView(ctx.page), viewIs("overview"));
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
