// The workspace on the real page: summary, labels, readiness, refusals, toasts, undo and redo.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { favListXml, loadLists, mainListXml, openWorkspacePage, pageTexts } from "./workspace_fixture.mjs";

const ctx = useServiceAndBrowser({
  openPage: (context, url) => openWorkspacePage(context, url, { fakeClock: true }),
  resetPage: resetToStart,
});

const toastState = () =>
  ctx.page.evaluate(() => {
    const box = document.getElementById("toast");
    return box.classList.contains("show") ? box.textContent : null;
  });

const disabled = (ids) => ctx.page.evaluate((ids) => ids.map((id) => document.getElementById(id).disabled), ids);
const tabsDisabled = () =>
  ctx.page.evaluate(() => Object.fromEntries(Array.from(document.querySelectorAll(".tab[data-view]"), (t) => [t.dataset.view, t.disabled])));

const LABEL_IDS = ["channelFileChip", "favFileChip", "overviewChannelFile", "overviewFavFile", "overviewChannelState", "overviewFavState", "formatChip", "dirtyChip", "validationState"];

describe("readiness", () => {
  test("summary, labels and controls follow the lists that are open", async () => {
    await loadLists(ctx.page, { channel: mainListXml({ tv: 1200 }) });
    const grouped = await ctx.page.evaluate(() => [(1200).toLocaleString(), (600).toLocaleString()]);
    assert.deepEqual(await pageTexts(ctx.page, ["satCount", "selectedSatCount", "tpCount", "duplicateTpCount", "tvCount", "hdCount", "radioCount", "favChannelCount", "favGroupCount"]), {
      satCount: "2",
      selectedSatCount: "1 selected",
      tpCount: "4",
      duplicateTpCount: "1 duplicate",
      tvCount: grouped[0],
      hdCount: `${grouped[1]} HD`,
      radioCount: "2",
      favChannelCount: "0",
      favGroupCount: "0 groups",
    });
    assert.deepEqual(await pageTexts(ctx.page, LABEL_IDS), {
      channelFileChip: "channel_list.xml",
      favFileChip: "No favourites file loaded",
      overviewChannelFile: "channel_list.xml",
      overviewFavFile: "No file selected",
      overviewChannelState: "Working file selected",
      overviewFavState: "Optional · open or create a new favorites list",
      formatChip: "Format: Velmora XML",
      dirtyChip: "Saved",
      validationState: "Channel XML ready · Favorites optional",
    });
    const tabs = await tabsDisabled();
    assert.deepEqual(tabs, { overview: false, satellites: false, transponders: false, channels: false, favorites: true, diagnostics: false, sources: false, compare: false, picons: false, about: false });
    assert.deepEqual(await disabled(["saveBtn", "overviewAnalyzeBtn", "exportBtn", "overviewExportBtn", "createFavBtn", "overviewCreateFavBtn"]), [false, false, true, true, false, false]);

    await ctx.page.evaluate((fav) => {
      W.adoptOpenedList({ favDoc: W.parseXml(fav, "fav_list.xml"), name: "fav_list.xml", mode: "receiver-bitmask" });
      W.rebuildModels();
    }, favListXml());
    assert.deepEqual(await pageTexts(ctx.page, ["favChannelCount", "favGroupCount", "favFileChip", "overviewFavState"]), {
      favChannelCount: "4",
      favGroupCount: "2 groups",
      favFileChip: "fav_list.xml",
      overviewFavState: "Working file selected",
    });
    assert.equal((await tabsDisabled()).favorites, false);
    assert.deepEqual(await disabled(["exportBtn", "overviewExportBtn", "createFavBtn", "overviewCreateFavBtn"]), [false, false, true, true]);
    const missing = await ctx.page.evaluate(() => ["channelFileChip", "favFileChip"].map((id) => document.getElementById(id).classList.contains("missing")));
    assert.deepEqual(missing, [false, false]);
  });

  test("a favourites list without a main list waits and counts nothing", async () => {
    const shown = await ctx.page.evaluate((fav) => {
      W.adoptOpenedList({ favDoc: W.parseXml(fav, "fav_list.xml"), name: "fav_list.xml", mode: "receiver-bitmask" });
      W.rebuildModels();
      W.updateFileLabels();
      W.renderSummary();
      return [W.state.favChannels.length, W.channelReady(), W.pairReady()];
    }, favListXml());
    assert.deepEqual(shown, [0, false, false]);
    assert.deepEqual(await pageTexts(ctx.page, ["favChannelCount", "favGroupCount", "favFileChip", "dirtyChip", "validationState"]), {
      favChannelCount: "0",
      favGroupCount: "0 groups",
      favFileChip: "fav_list.xml",
      dirtyChip: "Waiting for channel list",
      validationState: "No channel XML loaded",
    });
    assert.equal((await tabsDisabled()).favorites, true);
  });

  test("the project format sets captions, depth and the favourites buttons", async () => {
    await loadLists(ctx.page, { fav: favListXml() });
    const formats = [
      ["nsvc-sqlite", "NSVC SQLite", ["Export NSVC", "Export NSVC", "NSVC Round-trip", true, 3, "Embedded favorites", "Embedded in NSVC file"]],
      ["chl-json-stream", "CHL/BIN JSON Stream", ["Export CHL/BIN", "Export CHL/BIN", "CHL/BIN Round-trip", true, 3, "Embedded favorites", "Embedded in CHL/BIN file"]],
      ["velmora-xml", "Velmora XML", ["Export Pair", "Export Device Pair", "XML Receiver Safe", false, 8, "fav_list.xml", "Working file selected"]],
    ];
    for (const [id, label, expected] of formats) {
      const shown = await ctx.page.evaluate(
        (id) => {
          W.setProjectFormat(id);
          W.updateFileLabels();
          const text = (id) => document.getElementById(id).textContent;
          return {
            values: [text("exportBtn"), text("overviewExportBtn"), text("formatStatus"), document.getElementById("openFavBtn").disabled, W.state.maxHistory, text("favFileChip"), text("overviewFavState")],
            chip: text("formatChip"),
          };
        },
        id,
      );
      assert.deepEqual(shown.values, expected, id);
      assert.equal(shown.chip, `Format: ${label}`);
    }
  });

  test("a reset returns to the empty workspace and says so", async () => {
    await loadLists(ctx.page, { fav: favListXml() });
    await ctx.page.evaluate(() => {
      W.pushHistory("Edit");
      W.markDirty("both", "Edited");
      W.setView("channels");
      W.resetWorkspace();
    });
    assert.equal(await toastState(), "New empty session started");
    assert.deepEqual(await pageTexts(ctx.page, ["statusText", "satCount", "tvCount", "channelFileChip", "formatChip", "dirtyChip", "exportBtn"]), {
      statusText: "Ready · open Velmora XML, CHL/BIN or NSVC",
      satCount: "0",
      tvCount: "0",
      channelFileChip: "No channel list loaded",
      formatChip: "Format: —",
      dirtyChip: "Waiting for channel list",
      exportBtn: "Export Pair",
    });
    assert.deepEqual(await ctx.page.evaluate(() => [W.currentView(), W.state.dirty, W.state.history.length]), ["overview", false, 0]);
    assert.deepEqual(await disabled(["undoBtn", "redoBtn", "saveBtn"]), [true, true, true]);
  });
});

describe("refusals and toasts", () => {
  test("an operation without its list is refused with a toast for 4200 ms and the overview", async () => {
    const cases = [
      [null, "save", false, "Open a channel list to save."],
      [null, undefined, false, "Open a channel list to continue."],
      ["channel", "export", true, "Open or create a favorites list to export."],
    ];
    for (const [lists, action, pair, message] of cases) {
      if (lists) await loadLists(ctx.page);
      const result = await ctx.page.evaluate(
        ([action, pair]) => {
          W.setView("channels", true);
          return [W.requireWorkspace(action, { pair }), W.currentView()];
        },
        [action, pair],
      );
      assert.deepEqual(result, [false, "overview"]);
      assert.equal(await toastState(), message);
      await ctx.page.clock.runFor(4100);
      assert.equal(await toastState(), message);
      await ctx.page.clock.runFor(200);
      assert.equal(await toastState(), null);
    }
    assert.equal(await ctx.page.evaluate(() => W.requireWorkspace("save")), true);
  });

  test("a second toast within the display time replaces the first for its own full time", async () => {
    await ctx.page.evaluate(() => W.toast("First", 2600));
    await ctx.page.clock.runFor(2000);
    await ctx.page.evaluate(() => W.toast("Second", 2600));
    assert.equal(await toastState(), "Second");
    await ctx.page.clock.runFor(2500);
    assert.equal(await toastState(), "Second");
    await ctx.page.clock.runFor(200);
    assert.equal(await toastState(), null);
  });
});

describe("undo and redo", () => {
  const editName = (label, name) =>
    ctx.page.evaluate(
      ([label, name]) => {
        W.pushHistory(label);
        W.state.tv[0].node.setAttribute("name", name);
        W.markDirty("channel", "Edit channel");
        W.rebuildModels();
      },
      [label, name],
    );
  const firstName = () => ctx.page.evaluate(() => W.state.tv[0].name);
  const click = async (id) => {
    await ctx.page.click(`#${id}`);
    return toastState();
  };

  test("nine edits keep eight steps; undo, redo and undo again toast as they go", async () => {
    await loadLists(ctx.page);
    for (let i = 1; i <= 9; i++) await editName(`Rename ${i}`, `Name ${i}`);
    assert.deepEqual(await disabled(["undoBtn", "redoBtn"]), [false, true]);

    for (let i = 9; i >= 2; i--) assert.equal(await click("undoBtn"), `Undo: Rename ${i}`);
    assert.equal(await firstName(), "Name 1");
    assert.deepEqual(await disabled(["undoBtn", "redoBtn"]), [true, false]);
    assert.equal(await ctx.page.evaluate(() => (W.undo(), document.getElementById("toast").textContent)), "Nothing to undo");

    assert.equal(await click("redoBtn"), "Redo applied");
    assert.equal(await firstName(), "Name 2");
    // A redone step keeps its own label.
    assert.equal(await click("undoBtn"), "Undo: Rename 2");
    assert.equal(await firstName(), "Name 1");

    await editName("Rename again", "Name X");
    assert.deepEqual(await disabled(["undoBtn", "redoBtn"]), [false, true]);
    assert.equal(await ctx.page.evaluate(() => (W.redo(), document.getElementById("toast").textContent)), "Nothing to redo");
  });

  test("undo marks the workspace changed, even right after a save, and drops selections", async () => {
    await loadLists(ctx.page);
    await editName("Edit channel", "Renamed");
    const after = await ctx.page.evaluate(() => {
      W.state.selectedChannel = W.state.tv[1];
      W.state.selectedChannelNodes.add(W.state.tv[1].node);
      const oldUid = W.state.tv[1].uid;
      // As a save leaves it.
      W.clearDirty();
      W.noteCleanState();
      W.undo();
      const { state } = W;
      return [state.dirty, state.dirtyChannel, state.dirtyFav, state.selectedChannel, state.selectedChannelNodes.size, state.tv[1].uid === oldUid, state.tv[0].name];
    });
    // The records are the same elements again, so they keep their ids.
    assert.deepEqual(after, [true, true, false, null, 0, true, "TV 1"]);
    assert.deepEqual(await pageTexts(ctx.page, ["dirtyChip", "statusText"]), { dirtyChip: "Unsaved", statusText: "Edit channel" });
  });

  test("undoing the creation of a favourites list returns to the main list alone", async () => {
    await loadLists(ctx.page);
    await ctx.page.evaluate(() => {
      W.pushHistory("Create favorites list");
      W.createFavoritesList(W.favDocTemplate());
      const group = W.state.favDoc.createElement("fav");
      group.setAttribute("favName", "FAV01");
      group.setAttribute("numble", "1");
      W.state.favDoc.querySelector("fav_group").appendChild(group);
      W.markDirty("both", "New empty favorites list created");
      W.rebuildModels({ keepSelection: false });
      W.setView("favorites");
    });
    assert.equal(await ctx.page.evaluate(() => W.currentView()), "favorites");
    await ctx.page.evaluate(() => {
      W.clearDirty();
      W.noteCleanState();
    });

    assert.equal(await click("undoBtn"), "Undo: Create favorites list");
    const state = await ctx.page.evaluate(() => [W.state.favDoc, W.state.favGroups.length, W.currentView(), W.state.dirtyChannel, W.state.dirtyFav]);
    assert.deepEqual(state, [null, 0, "overview", true, false]);
    assert.equal((await tabsDisabled()).favorites, true);
    assert.deepEqual(await disabled(["createFavBtn", "exportBtn"]), [false, true]);
    assert.deepEqual(await pageTexts(ctx.page, ["statusText", "favGroupCount"]), { statusText: "Create favorites list", favGroupCount: "0 groups" });

    // Redone, the lists are as saved again.
    assert.equal(await click("redoBtn"), "Redo applied");
    assert.deepEqual(await ctx.page.evaluate(() => [W.state.favGroups.map((g) => g.name), W.state.dirtyFav]), [["FAV01"], false]);
    assert.equal((await tabsDisabled()).favorites, false);
  });

  test("a step that no longer matches the list changes nothing", async () => {
    await loadLists(ctx.page);
    const result = await ctx.page.evaluate(() => {
      const list = W.state.channelDoc.querySelector("dvbs_video_list");
      const first = W.state.tv[0].node;
      const docs = { c: W.state.channelDoc, f: W.state.favDoc };
      // Played backwards, the rename is undone first; the record that follows names a node the list no longer holds.
      const changes = [
        { node: list, added: [W.state.channelDoc.createElement("channel")], removed: [], next: null },
        { node: first, name: "name", ns: null, old: "Before", now: "TV 1" },
      ];
      W.state.history.push({ label: "Broken", changes, before: docs, after: docs });
      W.undo();
      return [document.getElementById("toast").textContent, W.state.history.length, W.state.future.length, first.getAttribute("name"), W.state.tv.length];
    });
    assert.deepEqual(result, ["This step no longer matches the list: it changed outside the undo history.", 1, 0, "TV 1", 3]);
  });
});
