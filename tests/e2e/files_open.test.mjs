// Opening lists through the native dialog, the start-up file, and a new favourites list.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceWithDialogs } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { channelXml } from "../support/xml_lists.mjs";
import { mainListXml } from "./workspace_fixture.mjs";
import { openPage, pageTexts, pairFavXml, pairMainXml, utf16le } from "./files_fixture.mjs";
import { baseRecords, compact } from "./chl_fixture.mjs";

const ctx = useServiceWithDialogs({ openPage, resetPage: resetToStart });
const { dialogs } = ctx;

const statusIs = (text) => ctx.page.waitForFunction((t) => document.getElementById("statusText").textContent === t, text);

describe("opening through the dialog", () => {
  test("a favourites file chosen with Open File, then a UTF-16LE main list chosen with Open Favorites, give the pair", async () => {
    dialogs.write("fav_list.xml", pairFavXml());
    dialogs.write("channel_list.xml", utf16le(pairMainXml().replace(' encoding="UTF-8"', ' encoding="UTF-16"')));

    dialogs.answer("fav_list.xml");
    await ctx.page.click("#openChannelBtn");
    await statusIs("fav_list.xml loaded · now open the matching channel list");
    assert.equal((await pageTexts(ctx.page, ["toast"])).toast, "fav_list.xml opened · select the matching channel list");
    assert.deepEqual(
      await ctx.page.evaluate(() => [S.channelDoc, S.favFileName, S.source.fav, S.favImportMode, S.format]),
      [null, "fav_list.xml", "file", "receiver-bitmask", "none"],
    );

    dialogs.answer("channel_list.xml");
    await ctx.page.click("#openFavBtn");
    await statusIs("channel_list.xml loaded · Velmora XML");
    assert.deepEqual(await pageTexts(ctx.page, ["toast", "validationState", "channelFileChip", "favFileChip", "tvCount"]), {
      toast: "Velmora XML loaded and ready",
      validationState: "XML pair loaded · diagnostics not run",
      channelFileChip: "channel_list.xml",
      favFileChip: "fav_list.xml",
      tvCount: "6",
    });
    // F2's mask 3 became one record per group; the repair that follows groups them by number.
    const favorites = await ctx.page.evaluate(() => S.favChannels.map((m) => `${m.name}:${m.fav}`));
    assert.deepEqual(favorites, ["F1:1", "F2:1", "F2:2"]);
    assert.deepEqual(await ctx.page.evaluate(() => [S.format, S.history.length, S.future.length]), ["velmora-xml", 0, 0]);
  });

  test("a main list alone says favourites are optional", async () => {
    dialogs.write("main.xml", mainListXml());
    dialogs.answer("main.xml");
    await ctx.page.click("#overviewOpenChannelBtn");
    await statusIs("main.xml loaded · edit channels now, or open/create Favorites later");
    assert.deepEqual(await pageTexts(ctx.page, ["toast", "validationState"]), {
      toast: "Channel XML opened. Favorites are optional.",
      validationState: "Channel XML ready · Favorites optional",
    });
    assert.equal(await ctx.page.evaluate(() => document.getElementById("createFavBtn").disabled), false);
  });

  test("files that cannot be opened are refused with their message and leave the workspace as it was", async () => {
    dialogs.write("main.xml", mainListXml());
    dialogs.answer("main.xml");
    await ctx.page.click("#openChannelBtn");
    await statusIs("main.xml loaded · edit channels now, or open/create Favorites later");

    const unsupported = "Unsupported file. Select Velmora XML, CHL, BIN, or NSVC; the application detects the format automatically.";
    const stream = compact(baseRecords()).join("\n");
    const noise = Buffer.from(Array.from({ length: 3000 }, (_, i) => (i * 7919 + 13) % 251));
    const cases = [
      ["broken.xml", "<LIST><sat></LIST>", "broken.xml is not valid XML."],
      ["other.xml", "<LIST><foo /></LIST>", "This XML file is not a supported Velmora channel or favorites list."],
      ["list.bin", '{"Type":"index"}{"Type":"sat"}', "This CHL/BIN variant is not readable yet. Please send this exact file for adapter verification."],
      ["notes.txt", "hello", unsupported],
      ["fake.nsvc", "<LIST />", unsupported],
      ["empty.bin", "", "The file is empty."],
      ["noise.bin", noise, unsupported],
      ["cut.bin", stream.slice(0, stream.length - 40), "The file ends inside a record: it looks cut off."],
      ["short.chl", stream.replace(/\n[^\n]*"Radio One"[^\n]*/, ""), "The file's header counts 1 radio channels but the file holds 0: it looks cut off."],
    ];
    for (const [name, content, message] of cases) {
      dialogs.write(name, content);
      dialogs.answer(name);
      await ctx.page.click("#openChannelBtn");
      await statusIs(`Open failed: ${message}`);
      assert.equal((await pageTexts(ctx.page, ["toast"])).toast, `Open failed: ${message}`, name);
      assert.equal(await ctx.page.evaluate(() => document.querySelector(".status-main").dataset.tone), "error", name);
      assert.deepEqual(await ctx.page.evaluate(() => [S.channelFileName, S.tv.length, S.dirty]), ["main.xml", 3, false], name);
    }
  });

  test("a cancelled dialog only says so", async () => {
    dialogs.answer(null);
    await ctx.page.click("#openFavBtn");
    await statusIs("File selection cancelled");
    assert.equal(await ctx.page.evaluate(() => document.querySelector(".status-main").dataset.tone), "idle");
    assert.equal(await ctx.page.evaluate(() => document.getElementById("toast").classList.contains("show")), false);
  });

  test("group numbers stored as values: the user keeps them or reads them as masks", async () => {
    // Sport, News, Kids named, FAV04 a placeholder; ascending values with a 3 that no single mask is.
    const groups = ["Sport", "News", "Kids", "FAV04"].map((n, i) => `<fav favName="${n}" numble="${i + 1}" />`).join("");
    const records = ["1", "1", "2", "3", "3"].map((fav, i) => channelXml({ name: `S${i}`, service_id: String(100 + i), fav }));
    dialogs.write("v4.xml", `<LIST><fav_group>${groups}</fav_group><dvbs_video_list>${records.join("")}</dvbs_video_list></LIST>`);

    for (const [button, mode, count] of [
      ["confirmOk", "legacy-v4-ordinal", 5],
      ["confirmCancel", "receiver-bitmask", 7],
    ]) {
      await resetToStart(ctx.page);
      dialogs.answer("v4.xml");
      await ctx.page.click("#openFavBtn");
      await ctx.page.waitForSelector("#confirmModal.open");
      assert.deepEqual(await pageTexts(ctx.page, ["confirmTitle", "confirmOk", "confirmCancel"]), {
        confirmTitle: "Repair V4 favorite values",
        confirmOk: "Repair V4 file",
        confirmCancel: "Open as bitmask",
      });
      await ctx.page.click(`#${button}`);
      await statusIs("v4.xml loaded · now open the matching channel list");
      const favDoc = await ctx.page.evaluate(() => [S.favImportMode, S.favDoc.querySelectorAll("dvbs_video_list > channel").length]);
      assert.deepEqual(favDoc, [mode, count]);
    }
  });
});

describe("a new favourites list", () => {
  // Forty groups in the main list, and one record still marked as a favourite.
  function markedMainList() {
    const groups = Array.from({ length: 40 }, (_, i) => `<fav favName="G${i + 1}" numble="${i + 1}" />`).join("");
    return mainListXml()
      .replace(/<fav_group>[\s\S]*?<\/fav_group>/, `<fav_group>${groups}</fav_group>`)
      .replace('service_id="101" stream_id="1079" network_id="1" fav="0"', 'service_id="101" stream_id="1079" network_id="1" fav="2"');
  }

  test("asks before clearing markers, copies the first 30 groups, and opens the Favorites view", async () => {
    dialogs.write("marked.xml", markedMainList());
    dialogs.answer("marked.xml");
    await ctx.page.click("#openChannelBtn");
    await statusIs("marked.xml loaded · edit channels now, or open/create Favorites later");
    assert.equal(await ctx.page.evaluate(() => S.tv.filter((m) => m.fav !== "0").length), 1);

    await ctx.page.click("#createFavBtn");
    await ctx.page.waitForSelector("#confirmModal.open");
    assert.equal((await pageTexts(ctx.page, ["confirmTitle"])).confirmTitle, "Create new favorites list");
    await ctx.page.click("#confirmCancel");
    assert.equal(await ctx.page.evaluate(() => S.favDoc), null);

    await ctx.page.click("#overviewCreateFavBtn");
    await ctx.page.waitForSelector("#confirmModal.open");
    await ctx.page.click("#confirmOk");
    await ctx.page.waitForFunction(() => document.getElementById("toast").textContent.startsWith("New empty favorites list created."));
    const created = await ctx.page.evaluate(() => ({
      groups: [...S.favDoc.querySelectorAll("fav_group > fav")].map((g) => `${g.getAttribute("favName")}/${g.getAttribute("numble")}`),
      marked: S.tv.concat(S.radio).filter((m) => m.fav !== "0").length,
      view: W.currentView(),
      names: [S.favFileName, S.source.fav, S.dirty, W.said(S.history.at(-1)?.label)],
    }));
    assert.equal(created.groups.length, 30);
    assert.deepEqual([created.groups[0], created.groups[29]], ["G1/1", "G30/30"]);
    assert.equal(created.marked, 0);
    assert.equal(created.view, "favorites");
    assert.deepEqual(created.names, ["fav_list.xml", "new", true, "Create favorites list"]);

    // The buttons are disabled now; the command itself still refuses to replace an open list.
    const kept = await ctx.page.evaluate(async () => {
      const before = S.favDoc;
      await (await import("/app/commands/new_favorites.js")).createNewFavoritesList();
      return [S.favDoc === before, document.getElementById("toast").textContent];
    });
    assert.deepEqual(kept, [true, "A favorites list is already open. Start a new session or close it first."]);
  });

  test("without groups in the main list it makes FAV01 to FAV30 without asking", async () => {
    dialogs.write("plain.xml", mainListXml().replace(/<fav_group>[\s\S]*?<\/fav_group>/, ""));
    dialogs.answer("plain.xml");
    await ctx.page.click("#openChannelBtn");
    await statusIs(
      "plain.xml loaded · edit channels now, or open/create Favorites later · automatic repair: 1 missing section(s) added (Ctrl+Z undoes it)",
    );
    await ctx.page.click("#createFavBtn");
    await ctx.page.waitForFunction(() => window.S.favDoc);
    const names = await ctx.page.evaluate(() => [...S.favDoc.querySelectorAll("fav_group > fav")].map((g) => g.getAttribute("favName")));
    assert.equal(names.length, 30);
    assert.deepEqual([names[0], names[9], names[29]], ["FAV01", "FAV10", "FAV30"]);
  });
});

describe("opening over open work", () => {
  // An edit the way the views make one: an undo step, the change, the flags, the models.
  const edit = (kind, name) =>
    ctx.page.evaluate(
      async ([kind, name]) => {
        const { pushHistory } = await import("/app/workspace/history.js");
        const { markDirty, rebuildModels } = await import("/app/workspace/models.js");
        pushHistory(`Edit ${kind}`);
        const doc = kind === "channel" ? S.channelDoc : S.favDoc;
        doc.querySelector("dvbs_video_list > channel").setAttribute("name", name);
        markDirty(kind, "edited");
        rebuildModels();
      },
      [kind, name],
    );
  const open = async (name, button = "#openChannelBtn") => {
    dialogs.answer(name);
    await ctx.page.click(button);
  };

  test("opening one half of the pair keeps the other half's changes and undo steps", async () => {
    dialogs.write("channel_list.xml", pairMainXml());
    dialogs.write("fav_list.xml", pairFavXml());
    dialogs.write("other_favs.xml", pairFavXml().replace(/name="F1"/g, 'name="F1 other"'));
    await open("channel_list.xml");
    await statusIs("channel_list.xml loaded · edit channels now, or open/create Favorites later");
    await open("fav_list.xml");
    await statusIs("fav_list.xml loaded · Velmora XML");
    await edit("channel", "A edited");

    // Nothing of the favourites is unsaved: the other favourites open without a question.
    await open("other_favs.xml");
    await statusIs("other_favs.xml loaded · Velmora XML");
    assert.deepEqual(await ctx.page.evaluate(() => [S.dirtyChannel, S.dirtyFav, S.dirty, S.history.length, S.favFileName]), [
      true, false, true, 1, "other_favs.xml",
    ]);
    assert.equal((await pageTexts(ctx.page, ["dirtyChip"])).dirtyChip, "Unsaved");

    // Undo takes back the main-list edit and keeps the favourites just opened.
    await ctx.page.click("#undoBtn");
    assert.deepEqual(await ctx.page.evaluate(() => [S.tv[0].name, S.favChannels[0].name, S.favFileName]), ["A", "F1 other", "other_favs.xml"]);
  });

  test("unsaved changes the open would discard are asked about, and Cancel keeps everything", async () => {
    dialogs.write("channel_list.xml", pairMainXml());
    dialogs.write("fav_list.xml", pairFavXml());
    dialogs.write("second.xml", pairMainXml().replace('name="A"', 'name="A second"'));
    await open("channel_list.xml");
    await statusIs("channel_list.xml loaded · edit channels now, or open/create Favorites later");
    await edit("channel", "A edited");

    await open("second.xml");
    await ctx.page.waitForSelector("#confirmModal.open");
    assert.deepEqual(await pageTexts(ctx.page, ["confirmText", "statusText"]), {
      confirmText: "The list this file replaces has unsaved changes. Discard them and open the file?",
      statusText: "Waiting for your answer…",
    });
    await ctx.page.click("#confirmCancel");
    await statusIs("Open cancelled · second.xml was not opened");
    assert.deepEqual(await ctx.page.evaluate(() => [S.channelFileName, S.tv[0].name, S.dirty, S.history.length]), ["channel_list.xml", "A edited", true, 1]);

    await open("second.xml");
    await ctx.page.waitForSelector("#confirmModal.open");
    await ctx.page.click("#confirmOk");
    await statusIs("second.xml loaded · edit channels now, or open/create Favorites later");
    assert.deepEqual(await ctx.page.evaluate(() => [S.channelFileName, S.tv[0].name, S.dirty, S.history.length]), ["second.xml", "A second", false, 0]);
  });

  test("a main list opened over a CHL/BIN project leaves its embedded favourites behind", async () => {
    dialogs.write("list.bin", compact(baseRecords()).join("\n"));
    dialogs.write("main.xml", mainListXml());
    await open("list.bin");
    await ctx.page.waitForFunction(() => document.getElementById("statusText").textContent.startsWith("list.bin loaded"));
    await open("main.xml");
    await statusIs("main.xml loaded · edit channels now, or open/create Favorites later");
    assert.deepEqual(await ctx.page.evaluate(() => [S.format, S.favDoc, S.favFileName, S.embeddedFavorites, S.adapterMeta]), [
      "velmora-xml", null, "", false, null,
    ]);
    assert.equal((await pageTexts(ctx.page, ["favFileChip"])).favFileChip, "No favourites file loaded");
    assert.equal(await ctx.page.evaluate(() => document.getElementById("openFavBtn").disabled), false);
  });

  test("a repair on opening says what it changed and is one undo step", async () => {
    dialogs.write("blank.xml", mainListXml().replace('name="TV 1"', 'name=" "'));
    await open("blank.xml");
    await ctx.page.waitForFunction(() => document.getElementById("statusText").textContent.startsWith("blank.xml loaded"));
    assert.equal(
      (await pageTexts(ctx.page, ["statusText"])).statusText,
      "blank.xml loaded · edit channels now, or open/create Favorites later · automatic repair: 1 blank name(s) filled (Ctrl+Z undoes it)",
    );
    assert.deepEqual(await ctx.page.evaluate(() => [S.dirty, S.history.map((h) => W.said(h.label))]), [true, ["Automatic repair on open"]]);
    await ctx.page.keyboard.press("Control+z");
    assert.deepEqual(await ctx.page.evaluate(() => [S.tv[0].name, S.future.length]), [" ", 1]);
    await ctx.page.keyboard.press("Control+y");
    assert.deepEqual(await ctx.page.evaluate(() => [S.tv[0].name, S.history.length]), ["Service 100", 1]);
    await ctx.page.keyboard.press("Control+Shift+z");
    assert.equal((await pageTexts(ctx.page, ["toast"])).toast, "Nothing to redo");

    // In a text field the keys belong to the field.
    await ctx.page.evaluate(() => document.getElementById("view-overview").insertAdjacentHTML("beforeend", '<input id="probeField">'));
    await ctx.page.click("#probeField");
    await ctx.page.keyboard.type("ab");
    await ctx.page.keyboard.press("Control+z");
    assert.deepEqual(await ctx.page.evaluate(() => [S.tv[0].name, S.history.length]), ["Service 100", 1]);
    assert.match(await ctx.page.evaluate(() => document.getElementById("undoBtn").title), /Ctrl\+Z/);
  });
});
