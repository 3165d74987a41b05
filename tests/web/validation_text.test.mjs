// Pure parts of validation and repair: XML-safe characters and where a channel's transponder is found.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { state } from "../../web/app/workspace/state.js";
import { xmlSafeText } from "../../web/app/workspace/xml_safe.js";
import { locateChannelTp } from "../../web/app/workspace/transponder_links.js";
import { el } from "./workspace_fake_dom.mjs";

describe("xmlSafeText", () => {
  const cases = [
    ["plain text stays", "Astra 19.2E", "Astra 19.2E"],
    ["tab, line feed and carriage return stay", "a\tb\nc\rd", "a\tb\nc\rd"],
    ["C0 controls go", "\u0000A\u0001B\u0008C\u000B\u000C\u001FD", "ABCD"],
    ["C1 controls such as a DVB emphasis byte stay", "\u0086News\u0087", "\u0086News\u0087"],
    ["U+FFFE and U+FFFF go, U+FFFD stays", "x\uFFFEy\uFFFFz\uFFFD", "xyz\uFFFD"],
    ["the private use area stays", "\uE000\uF8FF", "\uE000\uF8FF"],
    ["paired surrogates (emoji, flags) stay", "📺 🇹🇷", "📺 🇹🇷"],
    ["an unpaired high surrogate goes", "a\uD83Db", "ab"],
    ["an unpaired low surrogate goes", "a\uDC00b", "ab"],
    ["a reversed pair goes", "\uDE00\uD83D", ""],
    ["Arabic stays", "قناة الأخبار", "قناة الأخبار"],
  ];
  for (const [name, input, expected] of cases) test(name, () => assert.equal(xmlSafeText(input), expected));

  test("anything that is not a string reads as its text", () => {
    assert.equal(xmlSafeText(null), "");
    assert.equal(xmlSafeText(undefined), "");
    assert.equal(xmlSafeText(11362), "11362");
  });
});

describe("locateChannelTp", () => {
  const astra = el("sat", { name: "Astra", angle: "19.2E" });
  const hotbird = el("sat", { name: "Hotbird", angle: "13.0E" });
  const tp = (attrs, sat = astra) => ({ tp: el("TP", attrs), sat });
  const entries = [
    tp({ freq: "11362", symbolrate: "22000", polar: "H", orv_nsvc_id: "7", orv_index: "0" }),
    tp({ freq: "11494", symbolrate: "22000", polar: "vertical", orv_nsvc_id: "8", orv_index: "1" }),
    tp({ freq: "11494", symbolrate: "22000", polar: "V", orv_nsvc_id: "9", orv_index: "2" }),
    tp({ freq: "10719", symbolrate: "27500", polar: "V", orv_nsvc_id: "-1", orv_index: "-1" }, hotbird),
  ];
  const channel = (attrs) => el("channel", { angel: "19.2E", freq: "11362", symbolrate: "22000", polar: "H", ...attrs });

  // [case, project format, channel attributes, index of the expected entry or null]
  const cases = [
    ["by values", "velmora-xml", {}, 0],
    ["polarisation compared in normal form, first entry wins", "velmora-xml", { freq: "11494", polar: " v " }, 1],
    ["angle texts compared exactly", "velmora-xml", { angel: "19.20E" }, null],
    ["no transponder with these values", "velmora-xml", { freq: "12000" }, null],
    ["NSVC: the row id wins over edited values", "nsvc-sqlite", { freq: "99999", orv_nsvc_tp_id: "9" }, 2],
    ["NSVC: an id that names no transponder falls back to values", "nsvc-sqlite", { orv_nsvc_tp_id: "42" }, 0],
    ["NSVC: -1 never links", "nsvc-sqlite", { angel: "13.0E", freq: "10719", symbolrate: "27500", polar: "V", orv_nsvc_tp_id: "-1" }, 3],
    ["NSVC: a file index is not used", "nsvc-sqlite", { freq: "1", orv_tp_index: "1" }, null],
    ["CHL/BIN: the file index wins over edited values", "chl-json-stream", { freq: "99999", orv_tp_index: "1" }, 1],
    ["CHL/BIN: -1 never links", "chl-json-stream", { freq: "99999", orv_tp_index: "-1" }, null],
    ["XML: converted links are ignored", "velmora-xml", { freq: "99999", orv_tp_index: "1", orv_nsvc_tp_id: "8" }, null],
  ];
  for (const [name, format, attrs, expected] of cases) {
    test(name, () => {
      state.format = format;
      assert.equal(locateChannelTp(channel(attrs), entries), expected === null ? null : entries[expected]);
    });
  }

  test("entries added after a lookup are found by later lookups", () => {
    state.format = "velmora-xml";
    const grown = entries.slice();
    const wanted = channel({ freq: "12603" });
    assert.equal(locateChannelTp(wanted, grown), null);
    grown.push(tp({ freq: "12603", symbolrate: "22000", polar: "H" }));
    assert.equal(locateChannelTp(wanted, grown), grown.at(-1));
  });
});
