const assert = require("node:assert/strict");
const { test } = require("node:test");
const { adapters } = require("./adapters_road.js");

const { detectFormat, angleTextToNumber, angleNumberToText } = adapters;

const LIST = ['{"Type":"index"}', '{"Type":"sat","Index":0}', '{"Type":"tp","Index":0}', '{"Type":"ch","Index":0}'];
const STREAM = LIST.join("\n");

test("format detection, row by row", () => {
  const cases = [
    ["any name ending .nsvc", "<LIST/>", "Backup.NSVC", "nsvc-sqlite"],
    ["XML after a mark and blanks", "\uFEFF \r\n<?xml version='1.0'?><LIST/>", "list.txt", "velmora-xml"],
    ["XML wins over a .bin name", "<LIST/>", "channel.bin", "velmora-xml"],
    ["a stream of the four kinds, any name", STREAM, "export.json", "chl-json-stream"],
    ["an array of the four kinds", `  [${LIST.join(",")}]`, "", "chl-json-stream"],
    ["lower-case type, blanks and case in the kind", '{"type":" INDEX "}{"Type":"Sat"}{"type":"tp"}{"Type":"CH "}', "x", "chl-json-stream"],
    ["binary before the records, .CHL name", "\0\u0001\u0002\u0003" + STREAM, "LIST.CHL", "chl-json-stream"],
    ["binary before the records, other name", "\0\u0001\u0002\u0003" + STREAM, "list.dat", "unknown"],
    ["a kind missing, .bin name", LIST.slice(0, 3).join("\n"), "list.bin", "unknown-binary"],
    ["a kind missing, other name", LIST.slice(0, 3).join("\n"), "list.json", "unknown"],
    ["not a stream, .bin name", "\u0007\u0008garbage{", "list.bin", "unknown-binary"],
    ["empty, .chl name", "", "a.chl", "unknown-binary"],
    ["empty, no name", "", undefined, "unknown"],
    ["text", "hello", "notes.txt", "unknown"],
  ];
  const labels = {
    "nsvc-sqlite": "NSVC SQLite",
    "velmora-xml": "Velmora XML",
    "chl-json-stream": "CHL/BIN JSON Stream",
    "unknown-binary": "Unknown CHL/BIN",
    unknown: "Unknown channel list",
  };
  for (const [name, text, fileName, id] of cases) {
    const detected = detectFormat(text, fileName);
    assert.equal(detected.id, id, name);
    assert.equal(detected.label, labels[id], name);
    assert.equal(Array.isArray(detected.records), id === "chl-json-stream", name);
  }
  const framed = "\uFEFFHDR" + LIST.join("\u0000\n") + "\u0000";
  const detected = detectFormat(framed, "a.bin");
  assert.deepEqual(detected.records.map((r) => r.Type), ["index", "sat", "tp", "ch"]);
  assert.deepEqual(detected.style, { container: "stream", separator: "\u0000\n", prefix: "HDR", suffix: "\u0000" });
});

// A list cut off on its way (a broken copy, a full stick) must not open as a shorter valid list.
test("a stream that lost records is detected with the reason", () => {
  const header = (counts) => JSON.stringify({ Type: "index", Ver: 1, ...counts });
  const records = ['{"Type":"sat","Index":0}', '{"Type":"tp","Index":0}', '{"Type":"fav","Index":0}', '{"Type":"ch","Index":0,"TVType":"TV"}', '{"Type":"ch","Index":1,"TVType":"Radio"}'];
  const whole = { Sat: 1, TP: 1, FAV: 1, ChTV: 1, CHRadio: 1 };
  const cases = [
    ["counts that match", [header(whole), ...records].join("\n"), undefined],
    ["no counts in the header", [header({}), ...records].join("\n"), undefined],
    ["fewer promised than held", [header({ ...whole, ChTV: 0 }), ...records].join("\n"), undefined],
    ["cut inside the last record", [header(whole), ...records].join("\n").slice(0, -6), "The file ends inside a record: it looks cut off."],
    ["cut inside a string with a brace", [header(whole), ...records.slice(0, 4), '{"Type":"ch","Name":"a}b'].join("\n"), "The file ends inside a record: it looks cut off."],
    ["cut between records", [header({ ...whole, ChTV: 3 }), ...records].join("\n"), "The file's header counts 3 TV channels but the file holds 1: it looks cut off."],
    ["radio counted apart", [header({ ...whole, CHRadio: 2 }), ...records].join("\n"), "The file's header counts 2 radio channels but the file holds 1: it looks cut off."],
    ["an array cut short", `[${[header(whole), ...records].join(",")}`.slice(0, -3), "The file ends inside a record: it looks cut off."],
  ];
  for (const [name, text, problem] of cases) {
    const detected = detectFormat(text, "list.bin");
    assert.equal(detected.id, "chl-json-stream", name);
    assert.equal(detected.problem, problem, name);
  }
});

test("orbital positions from text", () => {
  const cases = [
    ["19.2E", 192], ["19.2 E", 192], ["19.2°E", 192], [" 19.2 ", 192], ["19.2e", 192],
    ["30W", 3300], ["30.0W", 3300], ["0W", 0], ["360E", 0], ["360", 0],
    ["0.05E", 1], ["0.04E", 0], ["19.25E", 193], ["19.249E", 192], ["180E", 1800], ["0.1W", 3599],
  ];
  for (const [text, tenths] of cases) assert.equal(angleTextToNumber(text), tenths, text);
  const failures = [
    ["360.1E", "Orbital position is out of range: 360.1E"],
    ["99999999999999999999E", "Orbital position is out of range: 99999999999999999999E"],
    ["12.5X", "Invalid orbital position: 12.5X"],
    ["", "Invalid orbital position: "],
    ["-5E", "Invalid orbital position: -5E"],
    [".5E", "Invalid orbital position: .5E"],
    ["19.E", "Invalid orbital position: 19.E"],
    ["E", "Invalid orbital position: E"],
  ];
  for (const [text, message] of failures) assert.throws(() => angleTextToNumber(text), { message }, text);
});

test("orbital positions to text", () => {
  const cases = [
    [0, "0.0E"], [192, "19.2E"], [1800, "180.0E"], [1801, "179.9W"], [3300, "30.0W"], [3599, "0.1W"],
    [3600, "0.0E"], [-50, "5.0W"], [191.5, "19.2E"], [-0.5, "0.0E"], ["192", ""],
    [NaN, ""], [Infinity, ""], [null, ""], [undefined, ""], ["", ""], ["abc", ""],
  ];
  for (const [value, text] of cases) assert.equal(angleNumberToText(value), text, String(value));
  for (let tenths = 0; tenths < 3600; tenths++) {
    assert.equal(angleTextToNumber(angleNumberToText(tenths)), tenths);
  }
});
