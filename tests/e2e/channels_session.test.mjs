// A whole editing session through the page with mouse and keyboard: open a real-size list, find a channel
// by typing, rename it, move a block to position 1, make a marker, undo and redo, save. The saved list
// differs from the opened one by exactly those changes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { useServiceWithDialogs, statusStarts } from "./harness.mjs";
import { openPage } from "./files_fixture.mjs";
import { generateVelmoraPair } from "../../bench/xml/generate.mjs";
import { typeInKeyboard } from "./keyboard_fixture.mjs";

const ctx = useServiceWithDialogs({ openPage });
const { dialogs } = ctx;

// Each TV record of a list as its attributes, in file order.
function tvRecords(text) {
  const body = /<dvbs_video_list>([\s\S]*?)<\/dvbs_video_list>/.exec(text)[1];
  return [...body.matchAll(/<channel ([^>]*?)\s*\/>/g)].map((m) => Object.fromEntries([...m[1].matchAll(/([\w:]+)="([^"]*)"/g)].map((a) => [a[1], a[2]])));
}

const row = (i) => `#channelVirtualSpace .channel-row[data-row="${i}"] .cell-name`;

test("open, find, rename, move a block to 1, mark, undo and redo, save: the file holds exactly those changes", async () => {
  const { channelXml } = generateVelmoraPair(3000);
  dialogs.write("channel_list.xml", channelXml);
  const original = tvRecords(channelXml);
  const page = ctx.page;

  dialogs.answer("channel_list.xml");
  await page.click("#openChannelBtn");
  await statusStarts(ctx.page, "channel_list.xml loaded");
  await page.click('.tab[data-view="channels"]');

  // Find one channel by its SID and rename it.
  const target = original[1500];
  await page.click("#channelSearch");
  await page.keyboard.type(target.service_id);
  const found = await page.$$eval("#channelVirtualSpace .channel-row .cell-sid", (cells) => cells.map((c) => c.textContent));
  assert.ok(found.includes(target.service_id));
  const index = found.indexOf(target.service_id);
  await page.click(row(index));
  await page.fill("#chName", "Renamed Channel");
  await page.click("#applyChannelBtn");
  await page.fill("#channelSearch", "");

  // Rows 10 to 14 as a block to position 1.
  await page.click(row(10));
  await page.click(row(14), { modifiers: ["Shift"] });
  await page.click("#moveSelectedChannelsBtn");
  await page.fill("#positionInput", "1");
  await page.keyboard.press("Enter");
  assert.equal(await page.textContent("#toast"), "5 channels moved to positions 1–5");

  // Row 8 becomes a marker named "Sport".
  await page.click(row(8));
  await page.click("#makeMarkerBtn");
  await page.click("#confirmOk");
  await typeInKeyboard(page, "Sport");
  await page.keyboard.press("Enter");

  // Undo the marker and the move, then redo both.
  await page.click("#channelHead");
  for (const key of ["Control+z", "Control+z", "Control+y", "Control+y"]) await page.keyboard.press(key);
  assert.equal(await page.textContent("#toast"), "Redo applied");

  dialogs.answer("saved.xml");
  await page.keyboard.press("Control+s");
  await statusStarts(ctx.page, "Channel XML saved");

  const expected = original.map((record) => ({ ...record }));
  expected[1500].name = "Renamed Channel";
  // The block moves; every position keeps its channel number.
  const numbers = expected.map((record) => record.lcn);
  const moved = expected.splice(10, 5);
  expected.unshift(...moved);
  expected.forEach((record, i) => (record.lcn = numbers[i]));
  Object.assign(expected[8], { orv_marker_original_name: expected[8].name, orv_marker: "1", name: `${"─".repeat(8)} SPORT ${"─".repeat(8)}` });
  const saved = tvRecords(dialogs.read("saved.xml").toString("utf8"));
  assert.equal(saved.length, expected.length);
  saved.forEach((record, i) => assert.deepEqual(record, expected[i], `record ${i}`));
});
