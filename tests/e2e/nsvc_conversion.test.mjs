// The snapshot of an NSVC database as documents, and the documents back as a save request.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { before, beforeEach, describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { dvb, favRow, lnbRow, openModulesPage, satRow, svcRow, tpRow, useDatabase } from "./nsvc_fixture.mjs";

// 33 groups inserted from the largest id down; the one with id 72 has no name.
const GROUP_IDS = Array.from({ length: 33 }, (_, i) => 100 - i);
const FIXTURE = [
  lnbRow({ id: 5, low: 0, high: 0, diseqc: 3 }),
  satRow({ id: 1, name: dvb("Astra"), angle: 192, lnb1: 5, lnb2: 5 }),
  satRow({ id: 2, name: dvb(""), angle: 3550, lnb1: 77, lnb2: 77, used: 0 }),
  tpRow({ id: 20, sat: 1, freq: 11362, sr: 22000, polar: 1 }),
  tpRow({ id: 21, sat: 99, freq: 12000, sr: 27500 }),
  ...GROUP_IDS.map((id) => favRow(id, dvb(id === 72 ? "" : `G${id}`))),
  svcRow({ id: 1, idx: 0, type: 2, tp: 20, sid: 501, name: dvb("Typed"), fav: 2 ** 32 + 1, provider: dvb("Prov") }),
  svcRow({ id: 2, idx: 1, tp: 21, sid: 502, name: dvb("Orphan"), fav: 1 }),
  svcRow({ id: 3, idx: 2, tp: 20, sid: 503, name: dvb("Everywhere"), fav: -1 }),
  svcRow({ id: 4, idx: 0, type: 1, tp: 20, sid: 504, name: dvb("Radio"), fav: 0 }),
];

const database = useDatabase("edge.nsvc", FIXTURE);
const ctx = useServiceAndBrowser({ openPage: openModulesPage });

// Opens bytes straight through the NSVC loader; answers the error message, or null.
function openBytes(bytes, name) {
  return ctx.page.evaluate(
    async ({ content, name }) => {
      try {
        W.adoptOpenedList(await W.readNsvcList(W.base64ToFile(content, name), name));
        return null;
      } catch (error) {
        return error.message;
      }
    },
    { content: Buffer.from(bytes).toString("base64"), name },
  );
}

async function openEdge() {
  assert.equal(await openBytes(readFileSync(database()), "edge.nsvc"), null);
}

describe("an NSVC snapshot as documents", () => {
  before(openEdge);

  test("satellites show their LNB with defaults, and rows without a satellite are left out", async () => {
    const seen = await ctx.page.evaluate(() => ({
      sats: Array.from(W.state.channelDoc.querySelectorAll("sat"), (s) =>
        ["name", "angle", "LNB", "LNB2", "DiSeqc", "selected", "orv_nsvc_lnb1"].map((a) => s.getAttribute(a)).join("/"),
      ),
      tps: Array.from(W.state.channelDoc.querySelectorAll("TP"), (t) => t.getAttribute("orv_nsvc_key")),
      tv: Array.from(W.state.channelDoc.querySelectorAll("dvbs_video_list > channel"), (c) => c.getAttribute("name")),
      radio: Array.from(W.state.channelDoc.querySelectorAll("dvbs_radio_list > channel"), (c) => c.getAttribute("name")),
      counts: W.state.adapterMeta.counts,
      roots: [W.state.channelDoc, W.state.favDoc].map((d) => d.documentElement.getAttribute("orv_format")),
    }));
    assert.deepEqual(seen.sats, ["Astra/19.2E/9750/10600/3/1/5", "SAT 2/5.0W/9750/10600/0/0/77"]);
    assert.deepEqual(seen.tps, ["tp-20"]);
    // Read in type order: the type 2 service comes after the TV ones, in the TV list.
    assert.deepEqual(seen.tv, ["Everywhere", "Typed"]);
    assert.deepEqual(seen.radio, ["Radio"]);
    assert.deepEqual(seen.counts, { sat: 2, tp: 2, fav: 32, ch: 4 });
    assert.deepEqual(seen.roots, ["nsvc-sqlite", "nsvc-sqlite"]);
  });

  test("a channel carries every attribute in its order", async () => {
    const channel = await ctx.page.evaluate(() => {
      const node = W.state.channelDoc.querySelector('dvbs_video_list > channel[name="Typed"]');
      return node.getAttributeNames().map((name) => `${name}=${node.getAttribute(name)}`);
    });
    assert.deepEqual(channel, [
      "name=Typed", "HD=0", "locked=0", "hide=0", "skip=0", "tuner_id=0", "service_id=501", "stream_id=20",
      "network_id=2", "track=0", "ca_type=0", "fav=4294967297", "pmt=100", "pcr=101", "video=102", "video_type=1",
      "audio=103", "audio_type=3", "audio_lang=", "audio2=", "audio_type2=", "audio_lang2=", "sub=104", "sub_lang=",
      "ttx_pid=0", "isi=0", "plp_id=0", "t2mipid=0", "lcn=1", "default_id=1", "signal_type=satellite", "angel=19.2E",
      "lnb1=9750", "lnb2=10600", "freq=11362", "symbolrate=22000", "polar=V", "provider=Prov", "orv_nsvc_id=1",
      "orv_nsvc_tp_id=20", "orv_nsvc_is_cas=0", "orv_nsvc_key=svc-1", "orv_kind=nsvc", "orv_raw_id=raw-70",
    ]);
  });

  test("the 32 groups with the smallest ids are kept, and each membership is one favourites record", async () => {
    const seen = await ctx.page.evaluate(() => ({
      groups: Array.from(W.state.favDoc.querySelectorAll("fav_group > fav"), (g) =>
        ["favName", "numble", "orv_nsvc_id", "orv_nsvc_bit"].map((a) => g.getAttribute(a)).join("/"),
      ),
      mainGroups: W.state.channelDoc.querySelectorAll("fav_group > fav").length,
      records: Array.from(W.state.favDoc.querySelectorAll("channel"), (c) =>
        [c.parentNode.nodeName, c.getAttribute("name"), c.getAttribute("fav"), c.getAttribute("orv_nsvc_group_id")].join("/"),
      ),
    }));
    assert.equal(seen.groups.length, 32);
    assert.equal(seen.mainGroups, 32);
    assert.deepEqual(seen.groups.slice(0, 5), ["G68/1/68/0", "G69/2/69/1", "G70/3/70/2", "G71/4/71/3", "FAV05/5/72/4"]);
    assert.equal(seen.groups[31], "G99/32/99/31");
    // Bit 32 of 2^32 + 1 is beyond the mask; -1 is every kept group; the radio service is in none.
    const expected = [];
    for (let i = 0; i < 32; i++) expected.push(`dvbs_video_list/Everywhere/${i + 1}/${68 + i}`);
    expected.push("dvbs_video_list/Typed/1/68");
    assert.deepEqual(seen.records, expected);
  });
});

describe("the documents as a save request", () => {
  // Each case edits the documents, so each starts from the database as opened.
  beforeEach(openEdge);

  test("unchanged documents go back with their ids, display texts and signed masks", async () => {
    const payload = await ctx.page.evaluate(() => W.buildNsvcExportPayload(W.currentProject()));
    assert.equal(payload.name, "edge.nsvc");
    assert.equal(payload.token, await ctx.page.evaluate(() => W.state.adapterMeta.token));
    // The LNB row stores 0 where 9750 and 10600 are shown: the untouched values go back as stored.
    assert.deepEqual(payload.satellites[0], {
      client_key: "sat-1", original_id: 1, name: "Astra", angle: 192, selected: 1,
      lnb1: 0, lnb2: 0, diseqc: 3, original_lnb1: 5, original_lnb2: 5,
    });
    assert.equal(payload.satellites[1].angle, 3550);
    assert.deepEqual(payload.transponders, [
      { client_key: "tp-20", original_id: 20, satellite_key: "sat-1", frequency: 11362, symbol_rate: 22000, polar_qam: 1, name: "" },
    ]);
    assert.deepEqual(
      payload.services.map((s) => [s.name, s.type, s.original_id, s.transponder_key, s.favorite_index]),
      [["Everywhere", 0, 3, "tp-20", -1], ["Typed", 0, 1, "tp-20", 1], ["Radio", 1, 4, "tp-20", 0]],
    );
    assert.equal(payload.services[1].provider, "Prov");
    assert.deepEqual(Object.keys(payload.services[0]), [
      "client_key", "original_id", "type", "transponder_key", "name", "service_id", "lcn", "pmt_pid", "pcr_pid",
      "video_pid", "audio_pid", "subtitle_pid", "cas_system", "is_skip", "is_cas", "is_lock", "is_hd",
      "video_stream_type", "audio_stream_type", "favorite_index", "provider",
    ]);
    assert.deepEqual(payload.favorites.slice(3, 5), [{ original_id: 71, name: "G71" }, { original_id: 72, name: "FAV05" }]);
  });

  test("names are sent as the snapshot had them until they really change", async () => {
    const names = await ctx.page.evaluate(() => {
      const channel = W.state.channelDoc.querySelector('dvbs_video_list > channel[name="Typed"]');
      const sent = () => W.buildNsvcExportPayload(W.currentProject()).services.find((s) => s.original_id === 1).name;
      channel.setAttribute("name", "Renamed");
      const renamed = sent();
      channel.setAttribute("name", "Typed");
      return [renamed, sent()];
    });
    assert.deepEqual(names, ["Renamed", "Typed"]);
  });

  test("editor-made elements get new keys and are matched by their tuning", async () => {
    const seen = await ctx.page.evaluate(() => {
      const doc = W.state.channelDoc;
      const copy = doc.querySelector('dvbs_video_list > channel[name="Typed"]').cloneNode(true);
      for (const name of ["orv_nsvc_id", "orv_nsvc_key", "orv_nsvc_tp_id", "orv_raw_id"]) copy.removeAttribute(name);
      copy.setAttribute("name", "Added");
      doc.querySelector("dvbs_video_list").appendChild(copy);
      doc.querySelectorAll("fav_group > fav")[5].removeAttribute("orv_nsvc_id");
      W.state.favDoc.querySelectorAll("fav_group > fav")[5].removeAttribute("orv_nsvc_id");
      const payload = W.buildNsvcExportPayload(W.currentProject());
      const added = payload.services.find((s) => s.name === "Added");
      return { added, key: copy.getAttribute("orv_nsvc_key"), group: payload.favorites[5] };
    });
    assert.equal(seen.added.original_id, -1);
    assert.equal(seen.added.transponder_key, "tp-20");
    assert.match(seen.key, /^svc-[0-9a-f-]{36}$/);
    assert.equal(seen.added.client_key, seen.key);
    assert.deepEqual(seen.group, { original_id: 5, name: "G73" });
  });

  test("a favourite in the 32nd group sets the sign bit of the mask", async () => {
    const masks = await ctx.page.evaluate(() => {
      const records = Array.from(W.state.favDoc.querySelectorAll("dvbs_video_list > channel"));
      for (const record of records) if (record.getAttribute("name") === "Everywhere" && record.getAttribute("fav") !== "32") record.remove();
      records.find((record) => record.getAttribute("name") === "Typed").setAttribute("fav", "32");
      W.rebuildModels();
      return W.buildNsvcExportPayload(W.currentProject()).services.map((s) => s.favorite_index);
    });
    assert.deepEqual(masks, [-(2 ** 31), -(2 ** 31), 0]);
  });

  test("refusals carry their messages, and validation reports the request's own failure", async () => {
    const messages = await ctx.page.evaluate(() => {
      const attempt = (change) => {
        const saved = { format: W.state.format, meta: W.state.adapterMeta };
        change();
        try {
          W.buildNsvcExportPayload(W.currentProject());
          return "built";
        } catch (error) {
          return error.message;
        } finally {
          W.setProjectFormat(saved.format, saved.meta);
        }
      };
      const lost = W.state.channelDoc.querySelector("dvbs_radio_list > channel");
      return {
        format: attempt(() => W.setProjectFormat("velmora-xml")),
        token: attempt(() => W.setProjectFormat(W.state.format, { ...W.state.adapterMeta, token: "" })),
        lost: attempt(() => {
          lost.removeAttribute("orv_nsvc_tp_id");
          lost.setAttribute("freq", "1");
        }),
        validation: W.validateDocuments(W.formatSteps().checkContainer).errors.map(W.validationText),
      };
    });
    assert.equal(messages.format, "The current project is not an NSVC channel list.");
    assert.equal(messages.token, "The NSVC editing session expired. Reopen the original file.");
    assert.equal(messages.lost, "Channel “Radio” has no matching transponder.");
    assert.ok(messages.validation.includes("Channel “Radio” has no matching transponder."), messages.validation.join("\n"));
  });
});

describe("opening refused by the host", () => {
  test("leaves the workspace as it was, with the host's message", async () => {
    await ctx.page.evaluate(() => (W.previousDoc = W.state.channelDoc));
    const header = Buffer.concat([Buffer.from("SQLite format 3\0"), Buffer.alloc(84)]);
    const message = await openBytes(header, "broken.nsvc");
    assert.match(message, /^SQLite /);
    const unchanged = await ctx.page.evaluate(() => W.state.channelDoc === W.previousDoc && W.state.channelFileName);
    assert.equal(unchanged, "edge.nsvc");
  });
});
