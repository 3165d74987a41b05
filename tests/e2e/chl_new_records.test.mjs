// Satellites, transponders and channels made in the editor are written to CHL/BIN with every member the
// receiver writes, and a list with added and deleted ones reads back with the same content.
import assert from "node:assert/strict";
import { test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { baseRecords, compact, openChlPage } from "./chl_fixture.mjs";
import { listContents } from "./list_contents.mjs";

const ctx = useServiceAndBrowser({ openPage: openChlPage });
const bytes = Buffer.from(compact(baseRecords()).join("\n"));

// Hotbird deleted with its one channel; a new satellite with one transponder and a fresh channel on it,
// through the editor's operations.
function edit(C) {
  C.removeNodes([C.state.satellites[1].node, C.state.radio[0].node]);
  const sat = C.addSatellite();
  C.editAttributes(sat, { name: "Nilesat", angle: "7.0W" });
  const tp = C.addTransponder(sat);
  C.editAttributes(tp, { freq: "11747", symbolrate: "27500", polar: "V" });
  const channel = C.addChannel(C.channelListParent("tv"), { angle: "7.0W" });
  C.editAttributes(channel, { name: "Nile TV", freq: "11747", symbolrate: "27500", polar: "V", service_id: "900" });
}

test("new records carry every member, and the edited list reads back with the same content", async () => {
  const written = await ctx.page.evaluate(
    ({ bytes, edit }) => {
      openChl(bytes, "LIST.CHL");
      new Function("C", `return (${edit})(C);`)(C);
      C.rebuildModels();
      return exportChl();
    },
    { bytes: Array.from(bytes), edit: String(edit) },
  );
  const records = Buffer.from(written).toString("utf8").split("\n").map((line) => JSON.parse(line));
  const sat = records.find((r) => r.Type === "sat" && r.Name === "Nilesat");
  assert.deepEqual(sat, { Type: "sat", Index: 1, Name: "Nilesat", Angle: 3530, Band: "KU" });
  const tp = records.find((r) => r.Type === "tp" && r.Freq === 11747);
  assert.deepEqual(Object.keys(tp), ["Type", "Index", "SatIndex", "Freq", "SR", "Pol", "FEC", "msIsid", "msTp", "plsNumber"]);
  const channel = records.find((r) => r.Type === "ch" && r.Name === "Nile TV");
  assert.deepEqual(Object.keys(channel), [
    "Type", "Index", "Name", "TPIndex", "SID", "Lock", "Hide", "Skip", "CA", "PmtPID", "PcrPID", "VideoPID", "TTXPID",
    "t2miPayloadPid", "t2miPlpId", "VideoType", "Provider", "Audio", "Sub", "TVType",
  ]);
  assert.equal(channel.TPIndex, tp.Index);
  assert.equal(records.filter((r) => r.Type === "sat").length, 2);

  const edited = await listContents(ctx.page);
  await ctx.page.evaluate((written) => openChl(written, "LIST.CHL"), written);
  assert.deepEqual(await listContents(ctx.page), edited);
});
