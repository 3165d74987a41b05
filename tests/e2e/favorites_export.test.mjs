// Favourites built in the view by dragging, then written out: the receiver pair's favourite order is
// the order made in the view.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { fakeDialogs } from "../support/fake_dialogs.mjs";
import { channelRows, openPage } from "./files_fixture.mjs";
import { favXml, mainXml, service } from "./favorites_fixture.mjs";

let dialogs;
before(() => {
  dialogs = fakeDialogs();
});
after(() => dialogs?.cleanup());
const ctx = useServiceAndBrowser({ env: () => dialogs.env, openPage });

const statusStarts = (text) => ctx.page.waitForFunction((t) => document.getElementById("statusText").textContent.startsWith(t), text);
const availableRow = (i) => `#availableFavList .fav-row[data-row="${i}"] .fav-name`;
const currentRow = (i) => `#currentFavList .fav-row[data-row="${i}"] .fav-name`;

// S3 and S1 dragged from the available channels onto the group, then S3 dragged above S1.
async function buildGroupByDragging(page) {
  await page.click('.tab[data-view="favorites"]');
  await page.click(availableRow(0));
  await page.click(availableRow(2), { modifiers: ["Control"] });
  await page.dragAndDrop(availableRow(2), '#favGroupList .fav-group[data-group="0"]');
  await page.waitForFunction(() => document.getElementById("currentFavCount").textContent === "2 channels");
  await page.click(currentRow(1));
  await page.dragAndDrop(currentRow(1), currentRow(0));
  return page.$$eval("#currentFavList .fav-name", (names) => names.map((n) => n.textContent));
}

test("an XML pair exports with the favourites in the order made by dragging", async () => {
  const groups = [["News", "1"]];
  dialogs.write("channel_list.xml", mainXml({ groups, tv: [1, 2, 3, 4].map((sid) => service(sid, { fav: "0" })) }));
  dialogs.write("fav_list.xml", favXml({ groups, tv: [] }));
  for (const name of ["channel_list.xml", "fav_list.xml"]) {
    dialogs.answer(name);
    await ctx.page.click("#openChannelBtn");
    await statusStarts(`${name} loaded`);
  }
  assert.deepEqual(await buildGroupByDragging(ctx.page), ["S3", "S1"]);

  dialogs.answer("out/channel_list.xml", "out/fav_list.xml");
  await ctx.page.click("#exportBtn");
  await statusStarts("Device pair exported");
  // The favourite slots of the main list (first and third, keeping their numbers) now hold S3 then S1,
  // each with group 1's mask.
  assert.deepEqual(channelRows(dialogs.read("out/channel_list.xml").toString("utf8")), ["S3|1|1", "S2|2|0", "S1|3|1", "S4|4|0"]);
  assert.deepEqual(channelRows(dialogs.read("out/fav_list.xml").toString("utf8")), ["S3|1|1", "S1|3|1"]);
});
