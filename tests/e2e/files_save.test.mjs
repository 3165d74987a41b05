// Save + Backup and Export through the native save dialog, read back from disk.
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { describe, test } from "node:test";
import { useServiceWithDialogs, statusStarts } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { favListXml, mainListXml } from "./workspace_fixture.mjs";
import { channelRows, openPage, pageTexts, pairFavXml, pairMainXml } from "./files_fixture.mjs";

const ctx = useServiceWithDialogs({ openPage, resetPage: resetToStart });
const { dialogs } = ctx;


async function openPair(mainName = "channel_list.xml", favName = "fav_list.xml") {
  dialogs.write(mainName, pairMainXml());
  dialogs.write(favName, pairFavXml());
  for (const name of [mainName, favName]) {
    dialogs.answer(name);
    await ctx.page.click("#openChannelBtn");
    await statusStarts(ctx.page, `${name} loaded`);
  }
}

// Runs a command of the page to its end (a quiet cancel leaves no other sign).
function run(module, name) {
  return ctx.page.evaluate(async ([module, name]) => (await import(`/app/commands/${module}.js`))[name](), [module, name]);
}

const DECLARATION = "<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\n";

// The receiver-safe pair of the fixture: F1's copy dropped, F1 and F2 swapped into group order with
// each other's channel numbers, one record per service in the favourites file with its mask.
function assertReceiverSafePair(channelBytes, favBytes) {
  for (const bytes of [channelBytes, favBytes]) {
    assert.notDeepEqual([...bytes.subarray(0, 3)], [0xef, 0xbb, 0xbf], "no byte-order mark");
    assert.ok(bytes.toString("utf8").startsWith(DECLARATION));
  }
  assert.deepEqual(channelRows(channelBytes.toString("utf8")), ["A|1|0", "F1|2|1", "B|3|0", "F2|4|3", "C|5|0"]);
  assert.deepEqual(channelRows(favBytes.toString("utf8")), ["F1|2|1", "F2|4|3"]);
}

describe("Save + Backup", () => {
  test("the pair is written receiver-safe over the originals, with backups, and reads back to the same files", async () => {
    await openPair();
    const original = dialogs.read("channel_list.xml");
    dialogs.answer("channel_list.xml", "fav_list.xml");
    await ctx.page.click("#saveBtn");
    await statusStarts(ctx.page, "Receiver-safe pair saved");
    assert.deepEqual(await pageTexts(ctx.page, ["statusText", "toast", "dirtyChip"]), {
      statusText:
        "Receiver-safe pair saved · 2 favorite channels reordered · 1 duplicate service record(s) left out of the file: the receiver keeps one record per service (listed in Diagnostics)",
      toast:
        "Receiver-safe Channel and Favorites XML saved · 1 duplicate service record(s) left out of the file: the receiver keeps one record per service (listed in Diagnostics)",
      dirtyChip: "Saved",
    });
    // Diagnostics name the record the file does not hold.
    await ctx.page.click('.tab[data-view="diagnostics"]');
    const leftOut = await ctx.page.evaluate(() =>
      Array.from(document.querySelectorAll("#diagnosticList .diagnostic-item"))
        .map((item) => item.textContent)
        .filter((text) => text.includes("Left out of channel_list.xml")),
    );
    assert.equal(leftOut.length, 1);
    assert.match(leftOut[0], /F1 copy \(TV, SID 4, 11362 MHz, 19\.2E, #6\) repeats the service of “F1”/);
    assert.deepEqual(dialogs.proposedNames(), ["channel_list.xml", "fav_list.xml"]);
    const saved = [dialogs.read("channel_list.xml"), dialogs.read("fav_list.xml")];
    assertReceiverSafePair(...saved);
    // The open list is the list as written; undo goes back past the save, and the change chip follows.
    const openList = () => ctx.page.evaluate(() => [S.tv.map((m) => `${m.name}|${m.node.getAttribute("lcn")}`).join(" "), document.getElementById("dirtyChip").textContent]);
    const writtenList = channelRows(saved[0].toString("utf8")).map((row) => row.split("|").slice(0, 2).join("|")).join(" ");
    assert.deepEqual(await openList(), [writtenList, "Saved"]);
    await ctx.page.click("#undoBtn");
    assert.deepEqual(await ctx.page.evaluate(() => [S.tv.length, S.dirty]), [6, true]);
    await ctx.page.click("#redoBtn");
    assert.deepEqual(await openList(), [writtenList, "Saved"]);

    const backups = readdirSync(dialogs.folder).filter((n) => /^channel_list_backup_\d{8}-\d{6}\.xml$/.test(n));
    assert.equal(backups.length, 1);
    assert.deepEqual(dialogs.read(backups[0]), original);

    // Opened again in a new session and saved unedited, the pair is written byte for byte as before.
    await resetToStart(ctx.page);
    for (const name of ["channel_list.xml", "fav_list.xml"]) {
      dialogs.answer(name);
      await ctx.page.click("#openChannelBtn");
      await statusStarts(ctx.page, `${name} loaded`);
    }
    dialogs.answer("again_channels.xml", "again_favs.xml");
    await ctx.page.keyboard.press("Control+s");
    await statusStarts(ctx.page, "Receiver-safe pair saved");
    assert.deepEqual(dialogs.read("again_channels.xml"), saved[0]);
    assert.deepEqual(dialogs.read("again_favs.xml"), saved[1]);
    // Names chosen in the dialogs are proposed next time.
    assert.deepEqual(await ctx.page.evaluate(() => [S.channelFileName, S.favFileName]), ["again_channels.xml", "again_favs.xml"]);
  });

  test("a main list alone is written as one file", async () => {
    dialogs.write("mine.xml", mainListXml());
    dialogs.answer("mine.xml");
    await ctx.page.click("#openChannelBtn");
    await statusStarts(ctx.page, "mine.xml loaded");
    dialogs.answer("out.xml");
    await ctx.page.click("#saveBtn");
    await statusStarts(ctx.page, "Channel XML saved successfully.");
    assert.deepEqual(dialogs.proposedNames(), ["mine.xml"]);
    const written = dialogs.read("out.xml").toString("utf8");
    assert.ok(written.startsWith(DECLARATION));
    assert.equal(channelRows(written).length, 3);
  });

  test("cancelling the first dialog writes nothing; cancelling the second keeps the main list written", async () => {
    await openPair();
    await ctx.page.evaluate(() => S.tv[0].node.setAttribute("name", "A edited"));
    await ctx.page.evaluate(async () => (await import("/app/workspace/models.js")).markDirty("channel", "edited"));
    const before = readdirSync(dialogs.folder).sort();

    dialogs.answer(null);
    await run("save", "saveAll");
    assert.deepEqual(readdirSync(dialogs.folder).sort(), before);
    assert.equal(await ctx.page.evaluate(() => document.getElementById("statusText").textContent), "Save cancelled · nothing was written");
    assert.equal(await ctx.page.evaluate(() => document.getElementById("toast").textContent.includes("failed")), false);

    dialogs.answer("renamed.xml", null);
    await run("save", "saveAll");
    assert.deepEqual(readdirSync(dialogs.folder).sort(), [...before, "renamed.xml"].sort());
    assert.ok(channelRows(dialogs.read("renamed.xml").toString("utf8")).includes("A edited|1|0"));
    assert.deepEqual(await ctx.page.evaluate(() => [S.channelFileName, S.favFileName, S.dirty]), ["renamed.xml", "fav_list.xml", true]);
  });

  test("a failing dialog ends the save with the host's message", async () => {
    await openPair();
    dialogs.answer(5);
    await ctx.page.click("#saveBtn");
    await statusStarts(ctx.page, "Save failed");
    const { toast, statusText } = await pageTexts(ctx.page, ["toast", "statusText"]);
    assert.match(toast, /^Save failed: \S/);
    assert.equal(statusText, toast);
  });

  test("a backup that cannot be made stops the save, and the page says why", async () => {
    dialogs.write("mine.xml", mainListXml());
    dialogs.answer("mine.xml");
    await ctx.page.click("#openChannelBtn");
    await statusStarts(ctx.page, "mine.xml loaded");
    // The list's name fits the folder; its backup's name, 23 bytes longer, does not.
    const name = "n".repeat(240) + ".xml";
    dialogs.write(name, "old");
    dialogs.answer(name);
    await ctx.page.click("#saveBtn");
    await statusStarts(ctx.page, "Save failed");
    const { toast, statusText } = await pageTexts(ctx.page, ["toast", "statusText"]);
    assert.match(
      toast,
      new RegExp(`^Save failed: cannot save ${name} safely: backup copy failed: create \\S+/n{240}_backup_\\d{8}-\\d{6}\\.xml: file name too long$`),
    );
    assert.equal(statusText, toast);
    assert.equal(dialogs.read(name).toString(), "old");
  });
});

describe("Export", () => {
  test("the pair goes out as exactly channel_list.xml and fav_list.xml and the workspace stays as it was", async () => {
    await openPair("my_channels.xml", "my_favs.xml");
    const flags = await ctx.page.evaluate(() => [S.dirty, S.channelFileName, S.favFileName, S.source.channel, S.source.fav]);
    dialogs.answer("channel_list.xml", "fav_list.xml");
    await ctx.page.click("#exportBtn");
    await statusStarts(ctx.page, "Device pair exported");
    assert.deepEqual(await pageTexts(ctx.page, ["statusText", "toast"]), {
      statusText:
        "Device pair exported · 2 favorite channel(s) aligned to main order · 1 duplicate service record(s) left out of the file: the receiver keeps one record per service (listed in Diagnostics)",
      toast:
        "Receiver-safe XML pair exported · 1 duplicate service record(s) left out of the file: the receiver keeps one record per service (listed in Diagnostics)",
    });
    assert.deepEqual(dialogs.proposedNames(), ["channel_list.xml", "fav_list.xml"]);
    assertReceiverSafePair(dialogs.read("channel_list.xml"), dialogs.read("fav_list.xml"));
    assert.deepEqual(
      await ctx.page.evaluate(() => [S.dirty, S.channelFileName, S.favFileName, S.source.channel, S.source.fav]),
      flags,
    );
  });

  test("cancelling the second dialog leaves the first file and no message", async () => {
    await openPair();
    dialogs.answer("export_main.xml", null);
    await run("save", "exportDevicePair");
    assert.ok(readdirSync(dialogs.folder).includes("export_main.xml"));
    assert.equal(await ctx.page.evaluate(() => document.getElementById("statusText").textContent), "Export cancelled · nothing was written");
  });
});

describe("while the save dialog is open", () => {
  const markEdited = () =>
    ctx.page.evaluate(async () => {
      S.tv[0].node.setAttribute("name", "edited meanwhile");
      (await import("/app/workspace/models.js")).markDirty("channel", "edited");
    });
  const flags = () => ctx.page.evaluate(() => [S.channelFileName, S.dirty, document.getElementById("dirtyChip").textContent]);

  test("a change made meanwhile stays unsaved, and a second Ctrl+S shows no second dialog", async () => {
    dialogs.write("mine.xml", mainListXml());
    dialogs.answer("mine.xml");
    await ctx.page.click("#openChannelBtn");
    await statusStarts(ctx.page, "mine.xml loaded");

    dialogs.hold();
    dialogs.answer("written.xml");
    await ctx.page.keyboard.press("Control+s");
    await statusStarts(ctx.page, "Opening save dialog");
    await markEdited();
    await ctx.page.keyboard.press("Control+s");
    assert.equal((await pageTexts(ctx.page, ["toast"])).toast, "A save or export is still in progress.");
    dialogs.release();
    await statusStarts(ctx.page, "Channel XML saved successfully.");
    assert.equal((await pageTexts(ctx.page, ["statusText"])).statusText, "Channel XML saved successfully. · changes made meanwhile are not saved");
    assert.deepEqual(await flags(), ["written.xml", true, "Unsaved"]);
    assert.equal(dialogs.dialogCount(), 1);
  });

  test("an edit while the pair is prepared stops the save before anything is written", async () => {
    await openPair();
    dialogs.answer("channel_list.xml", "fav_list.xml");
    const result = await ctx.page.evaluate(async () => {
      const saving = (await import("/app/commands/save.js")).saveAll();
      // Runs at the first pause of the preparation.
      setTimeout(async () => {
        S.tv[0].node.setAttribute("name", "edited meanwhile");
        (await import("/app/workspace/models.js")).markDirty("channel", "edited");
      }, 0);
      await saving;
      return document.getElementById("statusText").textContent;
    });
    assert.equal(result, "Save failed: the lists changed while the save was being prepared; nothing was written");
    assert.equal(dialogs.dialogCount(), 0);
    assert.deepEqual(await flags(), ["channel_list.xml", true, "Unsaved"]);
  });

  test("a list opened meanwhile keeps its own name and flags", async () => {
    dialogs.write("first.xml", mainListXml());
    dialogs.write("second.xml", mainListXml());
    dialogs.answer("first.xml");
    await ctx.page.click("#openChannelBtn");
    await statusStarts(ctx.page, "first.xml loaded");
    await markEdited();

    dialogs.hold();
    dialogs.answer("written.xml");
    await ctx.page.click("#saveBtn");
    await statusStarts(ctx.page, "Opening save dialog");
    // Opened without the dialog, which is still busy: the list replaces the edited one after the question.
    const opening = ctx.page.evaluate(async (text) => {
      const { loadUserFile } = await import("/app/commands/open.js");
      return loadUserFile(new File([text], "second.xml"));
    }, mainListXml());
    await ctx.page.waitForSelector("#confirmModal.open");
    await ctx.page.click("#confirmOk");
    assert.equal(await opening, true);
    await ctx.page.evaluate(async () => {
      S.tv[1].node.setAttribute("name", "second edited");
      (await import("/app/workspace/models.js")).markDirty("channel", "edited");
    });
    dialogs.release();
    await statusStarts(ctx.page, "Channel XML saved successfully.");
    assert.deepEqual(await flags(), ["second.xml", true, "Unsaved"]);
  });
});

describe("long work", () => {
  test("a long list's save says what it does, step by step, and shows each step before it starts", async () => {
    await ctx.page.evaluate(([channel, fav]) => W.loadLists({ channel, fav }), [mainListXml({ tv: 5200 }), favListXml({ tv: 30 })]);
    dialogs.answer("channel_list.xml", "fav_list.xml");
    const shown = await ctx.page.evaluate(async () => {
      // Each status text, the bar beside it, and whether a frame was painted while it was the line shown.
      const seen = [];
      const line = document.getElementById("statusText");
      const bar = document.getElementById("statusProgress");
      new MutationObserver(() => {
        const entry = { text: line.textContent, bar: bar.hidden ? "" : `${bar.value}/${bar.max}`, painted: false };
        seen.push(entry);
        requestAnimationFrame(() => (entry.painted = true));
      }).observe(line, { childList: true, characterData: true, subtree: true });
      const { saveAll } = await import("/app/commands/save.js");
      await saveAll();
      await new Promise((resolve) => requestAnimationFrame(resolve));
      return seen.map(({ text, bar, painted }) => [text, bar, painted]);
    });
    assert.deepEqual(shown.slice(0, 2), [
      ["Checking the lists before saving…", "0.5/2", true],
      ["Preparing the receiver-safe pair…", "1.5/2", true],
    ]);
    assert.ok(shown.some(([text, bar]) => text === "Opening save dialog…" && bar === ""));
    assert.match(shown.at(-1)[0], /^Receiver-safe pair saved/);
  });
});
