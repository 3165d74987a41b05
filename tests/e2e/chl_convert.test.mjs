// CHL/BIN records converted into the two documents, in the page's own XML parser.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { baseRecords, channel, compact, openChlPage } from "./chl_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openChlPage });

const streamBytes = (records) => Buffer.from(compact(records).join("\n"));

function openAndRead(records, read) {
  return ctx.page.evaluate(
    ({ bytes, read }) => {
      openChl(bytes, "LIST.CHL");
      const attrs = (node) => Object.fromEntries(node.getAttributeNames().map((n) => [n, node.getAttribute(n)]));
      const all = (doc, selector) => Array.from(doc.querySelectorAll(selector)).map(attrs);
      return new Function("C", "all", `return (${read})(C, all);`)(C, all);
    },
    { bytes: Array.from(streamBytes(records)), read: String(read) },
  );
}

describe("records into documents", () => {
  test("a channel takes every attribute in order from its record, transponder and satellite", async () => {
    const [alpha] = await openAndRead(baseRecords(), (C, all) => all(C.state.channelDoc, "dvbs_video_list > channel"));
    assert.deepEqual(Object.entries(alpha), [
      ["name", "Alpha HD"], ["HD", "1"], ["locked", "0"], ["hide", "0"], ["skip", "0"], ["tuner_id", "0"],
      ["service_id", "101"], ["stream_id", "0"], ["network_id", "0"], ["track", "0"], ["ca_type", "0"], ["fav", "0"],
      ["pmt", "100"], ["pcr", "200"], ["video", "200"], ["video_type", "MPEG2"],
      ["audio", "300"], ["audio_type", "MPEG"], ["audio_lang", "eng"], ["audio2", ""], ["audio_type2", ""], ["audio_lang2", ""],
      ["sub", "400"], ["sub_lang", "ara"], ["ttx_pid", "0"], ["isi", "0"], ["plp_id", "0"], ["t2mipid", "0"],
      ["lcn", "1"], ["default_id", "0"], ["signal_type", "satellite"], ["angel", "19.2E"], ["lnb1", "9750"], ["lnb2", "10600"],
      ["freq", "11362"], ["symbolrate", "22000"], ["polar", "H"], ["provider", "Prov"],
      ["orv_index", "0"], ["orv_tp_index", "0"], ["orv_kind", "chl"], ["orv_raw_id", "raw-10"],
    ]);
  });

  test("satellites, transponders, groups and the radio list; the project is a CHL/BIN stream", async () => {
    const read = await openAndRead(baseRecords(), (C, all) => ({
      sats: all(C.state.channelDoc, "satellite > sat"),
      tps: all(C.state.channelDoc, "sat > TP"),
      mainGroups: all(C.state.channelDoc, "fav_group > fav"),
      favGroups: all(C.state.favDoc, "fav_group > fav"),
      radio: all(C.state.channelDoc, "dvbs_radio_list > channel").map((c) => [c.name, c.angel, c.freq, c.network_id]),
      isi: all(C.state.channelDoc, "dvbs_video_list > channel").map((c) => c.isi),
      roots: [C.state.channelDoc, C.state.favDoc].map((d) => d.documentElement.getAttribute("orv_format")),
      project: [C.state.format, C.state.formatLabel, C.state.embeddedFavorites, C.state.channelFileName, C.state.favFileName],
      io: C.state.adapterMeta.io,
      satOrder: C.state.adapterMeta.originalSatOrder,
      tpOrder: C.state.adapterMeta.originalTpOrderBySat,
    }));
    assert.deepEqual(read.sats[1], {
      name: "Hotbird", angle: "13.0E", LNB: "9750", LNB2: "10600", LNBPower: "1", _22kHz: "2", DiSeqc: "0", selected: "1",
      orv_index: "1", orv_band: "KA", orv_raw_id: "raw-2",
    });
    assert.deepEqual(read.tps[1], {
      freq: "11494", symbolrate: "22000", polar: "H", fec: "3/4", orv_index: "1", orv_sat_index: "0", orv_raw_id: "raw-4",
    });
    assert.deepEqual(read.mainGroups.map((g) => [g.favName, g.numble]), [["News", "1"], ["Sport", "2"]]);
    assert.deepEqual(read.favGroups.map((g) => [g.favName, g.numble, g.orv_raw_id]), [["News", "1", "raw-7"], ["Sport", "2", "raw-9"]]);
    assert.deepEqual(read.radio, [["Radio One", "13.0E", "10719", "1"]]);
    assert.deepEqual(read.isi, ["0", "3", "0", "0"]);
    assert.deepEqual(read.roots, ["chl-json-stream", "chl-json-stream"]);
    assert.deepEqual(read.project, ["chl-json-stream", "CHL/BIN JSON Stream", true, "LIST.CHL", "Embedded favorites"]);
    assert.deepEqual(read.io, { encoding: "utf-8", bom: false, container: "stream", separator: "\n", prefix: "", suffix: "" });
    assert.deepEqual(read.satOrder, [0, 1]);
    assert.deepEqual(read.tpOrder, { 0: [0, 1], 1: [2] });
  });

  test("HD comes from the words HD, UHD or 4K in the name, or HEVC/H265 in the video type", async () => {
    const cases = [
      ["News HD", "MPEG2", "1"],
      ["uhd one", "MPEG2", "1"],
      ["Cinema 4k", "MPEG2", "1"],
      ["HDTV", "MPEG2", "0"],
      ["Shade", "MPEG2", "0"],
      ["Plain", "hevc main", "1"],
      ["Plain", "H265", "1"],
      ["Plain", "H264", "0"],
    ];
    const records = baseRecords().filter((r) => r.Type !== "ch" && r.Type !== "fav");
    cases.forEach(([name, video], i) => records.push(channel(name, i, 0, 500 + i, { VideoType: video })));
    const hd = await openAndRead(records, (C, all) => all(C.state.channelDoc, "dvbs_video_list > channel").map((c) => c.HD));
    assert.deepEqual(hd, cases.map((c) => c[2]));
  });

  test("favourites: copies of the main record, a placeholder for a missing reference, the first of an ambiguous one", async () => {
    const favs = await openAndRead(baseRecords(), (C, all) => all(C.state.favDoc, "channel").map((c) => ({
      name: c.name, fav: c.fav, ref: c.orv_ref, raw: c.orv_raw_id, ambiguous: c.orv_ambiguous, missing: c.orv_missing,
      sid: c.service_id, stream: c.stream_id, signal: c.signal_type,
    })));
    const row = (name, fav, ref, raw, more = {}) => ({ name, fav, ref, raw, ambiguous: undefined, missing: undefined, ...more });
    assert.deepEqual(favs, [
      row("Alpha HD", "1", "0-101", "raw-10", { sid: "101", stream: "0", signal: "satellite" }),
      row("[Missing 9-999]", "1", "9-999", undefined, { missing: "1", sid: "999", stream: "9", signal: "satellite" }),
      row("Beta", "1", "1-102", "raw-11", { sid: "102", stream: "1", signal: "satellite" }),
      row("Gamma", "2", "0-103", "raw-12", { ambiguous: "2", sid: "103", stream: "0", signal: "satellite" }),
      row("Radio One", "1", "2-301", "raw-14", { sid: "301", stream: "2", signal: "satellite" }),
    ]);
  });

  test("a channel whose transponder is missing keeps empty position values; a transponder without its satellite is dropped", async () => {
    const records = baseRecords();
    records.push({ Type: "tp", Index: 8, SatIndex: 42, Freq: 12000, SR: 1000, Pol: "V" });
    records.push(channel("Orphan", 5, 77, 999));
    const read = await openAndRead(records, (C, all) => ({
      tps: all(C.state.channelDoc, "TP").length,
      orphan: all(C.state.channelDoc, "channel").find((c) => c.name === "Orphan"),
    }));
    assert.equal(read.tps, 3);
    assert.deepEqual(
      [read.orphan.angel, read.orphan.freq, read.orphan.symbolrate, read.orphan.polar, read.orphan.network_id, read.orphan.stream_id],
      ["", "", "", "", "0", "77"],
    );
  });

  test("opening empties the raw store first and numbers from raw-1; a failed open keeps the open project's store", async () => {
    const ids = await ctx.page.evaluate((bytes) => {
      openChl(bytes, "a.bin");
      openChl(bytes, "b.bin");
      const first = C.state.channelDoc.querySelector("sat").getAttribute("orv_raw_id");
      const sat = C.state.channelDoc.querySelector("sat");
      let failure = "";
      try {
        C.adoptOpenedList(C.readChlList({ decoded: { text: "" }, format: null, name: "bad.bin" }));
      } catch (error) {
        failure = error.constructor.name;
      }
      return { first, kept: C.readRaw(sat).Name, failure, name: C.state.channelFileName };
    }, Array.from(streamBytes(baseRecords())));
    assert.deepEqual(ids, { first: "raw-1", kept: "Astra", failure: "TypeError", name: "b.bin" });
  });
});
