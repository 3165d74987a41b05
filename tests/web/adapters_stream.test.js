const assert = require("node:assert/strict");
const { test } = require("node:test");
const { adapters, bytes, reopenAndSave } = require("./adapters_road.js");

const { parseJsonStream, inspectJsonStreamStyle, serializeJsonStream } = adapters;

const HEADER = { Type: "index", Ver: 2, Sat: 1, TP: 1, FAV: 0, ChTV: 1, CHRadio: 0 };
const SAT = { Type: "sat", Index: 0, Name: "Astra 19.2E", Angle: 192, Band: "KU" };
const TP = { Type: "tp", Index: 0, SatIndex: 0, Freq: 11494, SR: 22000, Pol: "H", FEC: "2/3", msIsid: 0 };
const CH = { Type: "ch", Index: 0, Name: "Café TV", TPIndex: 0, SID: 61, Audio: [{ PID: 98, Type: "MPEG", Lang: "deu" }], Sub: [] };
const json = (record) => JSON.stringify(record);

// A record whose compact JSON is exactly `length` bytes long.
function recordOfLength(kind, index, length) {
  const record = { Type: kind, Index: index, Name: "" };
  record.Name = "x".repeat(length - Buffer.byteLength(json(record)));
  assert.equal(Buffer.byteLength(json(record)), length);
  return record;
}

test("a binary header and zero-byte line separators come back byte for byte", () => {
  // The header holds a brace and a quote byte, as binary framing may.
  const header = [0x43, 0x48, 0x4c, 0x00, 0x7b, 0x01, 0x00, 0x00, 0x22, 0x00, 0x7d, 0x00, 0x04, 0x00, 0x00, 0x00];
  const file = bytes(header, [HEADER, SAT, TP, CH].map(json).join("\0\n"), "\0\n");
  const { decoded, records, style, saved } = reopenAndSave(file);
  assert.deepEqual(records, [HEADER, SAT, TP, CH]);
  assert.deepEqual({ encoding: decoded.encoding, bom: decoded.bom }, { encoding: "utf-8", bom: false });
  assert.deepEqual(style, {
    container: "stream",
    separator: "\0\n",
    prefix: Buffer.from(header).toString("latin1"),
    suffix: "\0\n",
  });
  assert.deepEqual(saved, file);
});

test("per-record length fields: the most frequent usable gap becomes the separator", () => {
  // Lengths 123 and 125 are the bytes "{" and "}": such gaps are not usable, and
  // a "{" in framing must not hide the records that follow it.
  const lengths = [60, 70, 70, 123, 125];
  const records = lengths.map((length, i) => recordOfLength(i ? "ch" : "index", i, length));
  const field = (length) => [length, 0, 0, 0];
  const file = bytes(...records.flatMap((record, i) => [field(lengths[i]), json(record)]));
  const { records: read, style, saved } = reopenAndSave(file);
  assert.deepEqual(read, records);
  assert.equal(style.separator, "F\0\0\0"); // 70
  assert.equal(style.prefix, "<\0\0\0"); // 60
  assert.equal(style.suffix, "");
  assert.deepEqual(saved, bytes(field(60), records.map(json).join("F\0\0\0")));
});

test("an array file keeps its prefix and suffix", () => {
  const file = bytes("LISTv7\n", "[", [HEADER, SAT, TP, CH].map(json).join(","), "]", "\r\n\0");
  const { records, style, saved } = reopenAndSave(file);
  assert.deepEqual(records, [HEADER, SAT, TP, CH]);
  assert.deepEqual(style, { container: "array", separator: "", prefix: "LISTv7\n", suffix: "\r\n\0" });
  assert.deepEqual(saved, file);
});

test("brackets inside records do not make a stream an array", () => {
  const cases = [
    // the file's only array is a member of one record
    [String.raw`{"Type":"index"}` + "\n" + String.raw`{"Type":"fav","TVChs":["0-61"]}`, 2],
    // an empty array member
    [String.raw`{"Type":"index"}` + "\n" + String.raw`{"Type":"fav","TVChs":[]}`, 2],
    // a string ending in "[" and a member name starting with "]"
    [String.raw`{"a":"["}{"]":1}`, 2],
  ];
  for (const [text, count] of cases) {
    assert.equal(parseJsonStream(text).length, count, text);
    assert.equal(inspectJsonStreamStyle(text).container, "stream", text);
  }
  // An array after a leading object is still the file's container.
  assert.deepEqual(parseJsonStream(String.raw`{"h":1}[{"a":1},{"a":2}]`), [{ a: 1 }, { a: 2 }]);
});

test("the stream scan follows strings and escapes", () => {
  const text = String.raw`junk}{"Name":"a}b{c","Esc":"q\"}{"} {"Back":"x\\"}{"n":[{"m":"]"}]}`;
  assert.deepEqual(parseJsonStream(text), [
    { Name: "a}b{c", Esc: 'q"}{' },
    { Back: "x\\" },
    { n: [{ m: "]" }] },
  ]);
  // A broken record is skipped whole: its nested objects are not records.
  assert.deepEqual(parseJsonStream(String.raw`{"a":1}{"b":{"c":2},}{"d":3}`), [{ a: 1 }, { d: 3 }]);
});

test("reading failures", () => {
  const cases = [
    ["", /^The CHL\/BIN file is empty\.$/],
    [" \r\n\t", /^The CHL\/BIN file is empty\.$/],
    ["\uFEFF", /^The CHL\/BIN file is empty\.$/],
    ["no records here [1,", /^No supported JSON records were found in the CHL\/BIN file\.$/],
    ["[]", /^No supported JSON records were found in the CHL\/BIN file\.$/],
    ['xy{"a":1,}{"b":}', /^Invalid JSON object at byte 2: \S/],
    ['\uFEFF{"a":', /^The file ends inside a record: it looks cut off\.$/],
    ['{"a":1}\n{"b":"}', /^The file ends inside a record: it looks cut off\.$/],
    ["ab{garbage}", /^Invalid JSON object at byte 2: \S/],
  ];
  for (const [text, message] of cases) {
    assert.throws(() => parseJsonStream(text), { message }, JSON.stringify(text));
  }
});

test("the separator: usable gaps only, first met wins a tie", () => {
  const r = '{"a":1}';
  const cases = [
    [`${r}\n${r}\r\n${r}\r\n${r}`, "\r\n"],
    [`${r}A${r}B${r}`, "A"],
    [`${r}${"-".repeat(129)}${r}`, ""],
    [`${r}-${"-".repeat(127)}${r}\n${r}`, "-".repeat(128)],
    [`${r}{bad}${r}{bad}${r} ${r}`, " "],
    [r, ""],
  ];
  for (const [text, separator] of cases) {
    assert.equal(inspectJsonStreamStyle(text).separator, separator, JSON.stringify(text));
  }
  assert.deepEqual(inspectJsonStreamStyle("nothing"), { container: "stream", separator: "", prefix: "", suffix: "" });
});

test("records are written compactly in their own member order", () => {
  const records = parseJsonStream(String.raw`{ "b" : 1.50, "a" : [ 1E2, -0.0e0, 0.1 ], "s" : "\u00e9\u0080\u007f\u009f\u00a0\n\u0001\/" }`);
  assert.equal(
    serializeJsonStream(records, { container: "stream" }),
    String.raw`{"b":1.5,"a":[100,0,0.1],"s":"é\u0080\u007f\u009f` + "\u00a0" + String.raw`\n\u0001/"}`
  );
  assert.equal(serializeJsonStream([{ a: 1 }, { b: 2 }], { container: "array", prefix: "<", suffix: ">" }), '<[{"a":1},{"b":2}]>');
  assert.equal(serializeJsonStream([{ a: 1 }, { b: 2 }], { separator: "\0\n", prefix: "H", suffix: "T" }), 'H{"a":1}\0\n{"b":2}T');
  assert.equal(serializeJsonStream([], undefined), "");
  for (const notList of [null, undefined, { 0: {} }, "[]"]) {
    assert.throws(() => serializeJsonStream(notList, {}), { message: "CHL/BIN export requires an array of records." });
  }
});
