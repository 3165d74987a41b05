// CHL/BIN lists opened, saved and exported through the native dialogs, read back from disk.
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { describe, test } from "node:test";
import { useServiceWithDialogs, statusStarts } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { openPage } from "./files_fixture.mjs";
import { baseRecords, compact } from "./chl_fixture.mjs";

const ctx = useServiceWithDialogs({ openPage, resetPage: resetToStart });
const { dialogs } = ctx;

const HEADER = Buffer.from([0x4f, 0x52, 0x56, 0x01, 0, 0, 0, 2, 0x10, 0x20, 0x7f, 0x03, 0, 0, 0, 0]);
const streamOf = (records) => Buffer.concat([HEADER, Buffer.from(compact(records).join("\u0000\n"))]);


async function openThroughDialog(name, bytes) {
  dialogs.write(name, bytes);
  dialogs.answer(name);
  await ctx.page.click("#openChannelBtn");
  await statusStarts(ctx.page, `${name} loaded · CHL/BIN JSON Stream`);
}

describe("CHL/BIN through the dialogs", () => {
  test("a rename and a favourite-order change save back with only those records and the header counts changed", async () => {
    const records = baseRecords();
    Object.assign(records[0], { ChTV: 1, CHRadio: 0 }); // counts the receiver left stale (more would read as a cut-off file)
    const original = streamOf(records);
    await openThroughDialog("LIST.CHL", original);

    await ctx.page.evaluate(async () => {
      const { markDirty } = await import("/app/workspace/models.js");
      S.channelDoc.querySelectorAll("dvbs_video_list > channel")[1].setAttribute("name", "Beta Plus");
      const tv = S.favDoc.querySelector("dvbs_video_list");
      tv.insertBefore(tv.children[2], tv.children[0]);
      markDirty("both", "edited");
    });
    dialogs.answer("LIST.CHL");
    await ctx.page.click("#saveBtn");
    await statusStarts(ctx.page, "CHL/BIN saved · LIST.CHL");
    assert.deepEqual(dialogs.proposedNames(), ["LIST.CHL"]);

    const expected = baseRecords();
    expected[10].Name = "Beta Plus";
    expected[6].TVChs = ["1-102", "0-101", "9-999"];
    assert.deepEqual(dialogs.read("LIST.CHL"), streamOf(expected));
    const backups = readdirSync(dialogs.folder).filter((n) => /^LIST_backup_\d{8}-\d{6}\.CHL$/.test(n));
    assert.equal(backups.length, 1);
    assert.deepEqual(dialogs.read(backups[0]), original);
  });

  const exportNames = [
    ["LIST.CHL", streamOf(baseRecords()), "LIST_V7.CHL"],
    ["list.dat", Buffer.from(compact(baseRecords()).join("\n")), "list.dat_V7.bin"],
  ];
  for (const [name, bytes, exported] of exportNames) {
    test(`${name} exports unedited as ${exported}, byte for byte`, async () => {
      await openThroughDialog(name, bytes);
      dialogs.answer(exported);
      await ctx.page.click("#exportBtn");
      await statusStarts(ctx.page, "CHL/BIN export completed");
      assert.deepEqual(dialogs.proposedNames(), [exported]);
      assert.deepEqual(dialogs.read(exported), bytes);
    });
  }
});
