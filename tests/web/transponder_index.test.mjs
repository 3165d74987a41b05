// Where a channel's transponder is found: by the link its format keeps, else by its own values.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { TransponderIndex } from "../../web/app/workspace/transponder_index.js";
import { projectFormat } from "../../web/app/workspace/formats.js";
import { el } from "./workspace_fake_dom.mjs";

describe("the transponder of a channel", () => {
  const astra = el("sat", { name: "Astra", angle: "19.2E" });
  const hotbird = el("sat", { name: "Hotbird", angle: "13.0E" });
  const tp = (attrs, sat = astra) => ({ tp: el("TP", attrs), sat });
  const entries = () => [
    tp({ freq: "11362", symbolrate: "22000", polar: "H", orv_nsvc_id: "7", orv_index: "0" }),
    tp({ freq: "11494", symbolrate: "22000", polar: "vertical", orv_nsvc_id: "8", orv_index: "1" }),
    tp({ freq: "11494", symbolrate: "22000", polar: "V", orv_nsvc_id: "9", orv_index: "2" }),
    tp({ freq: "10719", symbolrate: "27500", polar: "V", orv_nsvc_id: "-1", orv_index: "-1" }, hotbird),
  ];
  const channel = (attrs) => el("channel", { angel: "19.2E", freq: "11362", symbolrate: "22000", polar: "H", ...attrs });
  const indexOf = (format) => {
    const index = new TransponderIndex(projectFormat(format).tpLink);
    for (const entry of entries()) index.add(entry);
    return index;
  };

  // [case, project format, channel attributes, options, position of the expected entry or null]
  const cases = [
    ["by values", "velmora-xml", {}, {}, 0],
    ["polarisation compared in normal form, first entry wins", "velmora-xml", { freq: "11494", polar: " v " }, {}, 1],
    ["angle texts compared exactly", "velmora-xml", { angel: "19.20E" }, {}, null],
    ["no transponder with these values", "velmora-xml", { freq: "12000" }, {}, null],
    ["NSVC: the row id wins over edited values", "nsvc-sqlite", { freq: "99999", orv_nsvc_tp_id: "9" }, {}, 2],
    ["NSVC: an id that names no transponder falls back to values", "nsvc-sqlite", { orv_nsvc_tp_id: "42" }, {}, 0],
    ["NSVC: -1 never links", "nsvc-sqlite", { angel: "13.0E", freq: "10719", symbolrate: "27500", polar: "V", orv_nsvc_tp_id: "-1" }, {}, 3],
    ["NSVC: a file index is not used", "nsvc-sqlite", { freq: "1", orv_tp_index: "1" }, {}, null],
    ["CHL/BIN: the file index wins over edited values", "chl-json-stream", { freq: "99999", orv_tp_index: "1" }, {}, 1],
    ["CHL/BIN: -1 never links", "chl-json-stream", { freq: "99999", orv_tp_index: "-1" }, {}, null],
    ["CHL/BIN export: an edited channel leaves its own for the first with its values", "chl-json-stream", { freq: "11494", polar: "V", orv_tp_index: "0" }, { sameTuning: true }, 1],
    ["CHL/BIN export: its own while the values agree", "chl-json-stream", { freq: "11494", polar: "V", orv_tp_index: "2" }, { sameTuning: true }, 2],
    ["XML: converted links are ignored", "velmora-xml", { freq: "99999", orv_tp_index: "1", orv_nsvc_tp_id: "8" }, {}, null],
  ];
  for (const [name, format, attrs, options, expected] of cases) {
    test(name, () => {
      const index = indexOf(format);
      assert.equal(index.find(channel(attrs), options), expected === null ? null : index.entries[expected]);
    });
  }

  test("entries added after a lookup are found by later lookups", () => {
    const index = indexOf("velmora-xml");
    const wanted = channel({ freq: "12603" });
    assert.equal(index.find(wanted), null);
    const added = index.add(tp({ freq: "12603", symbolrate: "22000", polar: "H" }));
    assert.equal(index.find(wanted), added);
  });
});
