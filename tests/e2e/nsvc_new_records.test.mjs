// Satellites, transponders and channels made in the editor are saved into an NSVC database as full rows,
// and a list with added and deleted ones reads back with the same content.
import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { fakeDialogs } from "../support/fake_dialogs.mjs";
import { buildDatabase, dvb, favRow, lnbRow, openReadyPage, query, satRow, svcRow, tpRow } from "./nsvc_fixture.mjs";
import { listContents } from "./list_contents.mjs";

let dir, dialog;
before(() => {
  dir = mkdtempSync(path.join(tmpdir(), "orv-nsvc-new-"));
  buildDatabase(path.join(dir, "list.nsvc"), [
    lnbRow({ id: 0 }),
    satRow({ id: 1, name: dvb("Astra"), angle: 192 }),
    satRow({ id: 2, name: dvb("Hotbird"), angle: 130 }),
    tpRow({ id: 10, sat: 1, freq: 11362, sr: 22000 }),
    tpRow({ id: 11, sat: 2, freq: 11034, sr: 27500, polar: 1 }),
    favRow(0, dvb("News")),
    svcRow({ id: 1, idx: 0, tp: 10, sid: 101, name: dvb("Alpha"), fav: 1 }),
    svcRow({ id: 2, idx: 1, tp: 11, sid: 102, name: dvb("Hot One") }),
  ]);
  dialog = fakeDialogs();
});
after(() => {
  if (dir) rmSync(dir, { recursive: true, force: true });
  dialog?.cleanup();
});
const ctx = useServiceAndBrowser({ env: () => dialog.env, openPage: openReadyPage });

async function open(file) {
  dialog.always(file);
  await ctx.page.click("#openChannelBtn");
  await ctx.page.waitForFunction(() => /loaded ·|failed/i.test(document.getElementById("statusText").textContent));
}

test("a new satellite, transponder and channel, and a deleted satellite, save and read back alike", async () => {
  await open(path.join(dir, "list.nsvc"));
  await ctx.page.evaluate(async () => {
    const { state } = await import("/app/workspace/state.js");
    const S = await import("/app/workspace/satellite_edits.js");
    const C = await import("/app/workspace/channel_edits.js");
    const { markDirty, rebuildModels } = await import("/app/workspace/models.js");
    S.removeNodes([state.satellites[1].node, state.tv[1].node]);
    const sat = S.addSatellite();
    S.editAttributes(sat, { name: "Nilesat", angle: "7.0W" });
    const tp = S.addTransponder(sat);
    S.editAttributes(tp, { freq: "11747", symbolrate: "27500", polar: "V" });
    const channel = C.addChannel(C.channelListParent("tv"), { angle: "7.0W" });
    S.editAttributes(channel, { name: "Nile TV", freq: "11747", symbolrate: "27500", polar: "V", service_id: "900" });
    markDirty("channel", "edited");
    rebuildModels();
  });
  const edited = await listContents(ctx.page);
  assert.deepEqual(edited.channels, ["Alpha|19.2E|11362|H|22000|101", "Nile TV|7.0W|11747|V|27500|900"]);

  const saved = path.join(dir, "saved.nsvc");
  dialog.always(saved);
  await ctx.page.click("#saveBtn");
  await ctx.page.waitForFunction(() => /saved|failed/i.test(document.getElementById("statusText").textContent));
  assert.match(await ctx.page.textContent("#statusText"), /saved/i);

  // Full rows: the new service has every column, with zero ids and PIDs and empty texts where nothing was set.
  const [service] = query(saved, "SELECT svc_id, svc_pmt_pid, svc_video_pid, svc_favorite_index, length(svc_provider) FROM _svcInfo WHERE svc_id=900");
  assert.deepEqual(service, ["900", "0", "0", "0", "0"]);
  assert.deepEqual(query(saved, "SELECT count(*) FROM _satInfo"), [["2"]]);

  await open(saved);
  assert.deepEqual(await listContents(ctx.page), edited);
});
