const assert = require("node:assert/strict");
const { test } = require("node:test");
const { adapters, bytes, reopenAndSave } = require("./adapters_road.js");

const { inspectChannelListBytes, encodeChannelListText, firstUnstorableWindows1252, hasSqliteSignature } = adapters;

const utf16be = (text) => Buffer.from(text, "utf16le").swap16();
const STREAM = '{"Type":"index","Ver":1}\r\n{"Type":"ch","Index":0,"Name":"Ünal Sport HD","SID":7}\r\n';

test("decoding: byte-order marks, zero-byte patterns, UTF-8, then Windows-1252", () => {
  const cases = [
    ["no bytes", [], "", "utf-8", false],
    ["UTF-8 mark", bytes([0xef, 0xbb, 0xbf], "<é>"), "<é>", "utf-8", true],
    ["UTF-16LE mark", bytes([0xff, 0xfe], Buffer.from("<é>", "utf16le")), "<é>", "utf-16le", true],
    ["UTF-16BE mark", bytes([0xfe, 0xff], utf16be("<é>")), "<é>", "utf-16be", true],
    ["UTF-16LE mark, lone surrogate and odd tail", bytes([0xff, 0xfe, 0x41, 0x00, 0x00, 0xd8, 0x42, 0x00, 0x43]), "A\ufffdB\ufffd", "utf-16le", true],
    ["a second mark after the first is dropped too", bytes([0xff, 0xfe, 0xff, 0xfe, 0x41, 0x00]), "A", "utf-16le", true],
    ["UTF-16LE without a mark", Buffer.from('<?xml version="1.0"?><LIST/>', "utf16le"), '<?xml version="1.0"?><LIST/>', "utf-16le", false],
    ["UTF-16BE without a mark", utf16be("<LIST>Ça</LIST>"), "<LIST>Ça</LIST>", "utf-16be", false],
    ["one zero byte in ASCII stays UTF-8", bytes("ab\0cdefgh"), "ab\0cdefgh", "utf-8", false],
    ["strict UTF-8", bytes("Ünal ✓"), "Ünal ✓", "utf-8", false],
    ["invalid UTF-8 is Windows-1252", bytes([0x80, 0x81, 0x99, 0xe9, 0x41]), "€\u0081™éA", "windows-1252", false],
  ];
  for (const [name, input, text, encoding, bom] of cases) {
    assert.deepEqual(inspectChannelListBytes(Uint8Array.from(input)), { text, encoding, bom }, name);
  }
  // Only the first 8192 bytes are looked at.
  const late = bytes("a".repeat(8192), Buffer.from("x".repeat(9000), "utf16le"));
  assert.equal(inspectChannelListBytes(late).encoding, "utf-8");
  // ArrayBuffer and plain arrays are accepted too.
  assert.equal(inspectChannelListBytes(Uint8Array.from([0xff, 0xfe, 0x41, 0]).buffer).text, "A");
  assert.equal(inspectChannelListBytes([0x41]).text, "A");
});

test("encoding each form with and without its mark", () => {
  const cases = [
    [{}, "Aé", [0x41, 0xc3, 0xa9]],
    [undefined, "A", [0x41]],
    [{ encoding: "UTF-8", bom: true }, "A", [0xef, 0xbb, 0xbf, 0x41]],
    [{ encoding: "utf-16le" }, "A€", [0x41, 0x00, 0xac, 0x20]],
    [{ encoding: "utf-16le", bom: true }, "A", [0xff, 0xfe, 0x41, 0x00]],
    [{ encoding: "UTF-16BE", bom: true }, "A😀", [0xfe, 0xff, 0x00, 0x41, 0xd8, 0x3d, 0xde, 0x00]],
    [{ encoding: "windows-1252" }, "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ", [...Array(32).keys()].map((i) => 0x80 + i).filter((b) => ![0x81, 0x8d, 0x8f, 0x90, 0x9d].includes(b))],
    [{ encoding: "windows-1252" }, "\u0000\u007f\u0081\u008d\u008f\u0090\u009d\u00a0éÿ", [0x00, 0x7f, 0x81, 0x8d, 0x8f, 0x90, 0x9d, 0xa0, 0xe9, 0xff]],
    [{ encoding: "windows-1252", bom: true }, "A", [0xef, 0xbb, 0xbf, 0x41]],
    [{ encoding: "latin-9" }, "é", [0xc3, 0xa9]],
  ];
  for (const [options, text, expected] of cases) {
    assert.deepEqual(Buffer.from(encodeChannelListText(text, options)), Buffer.from(expected), JSON.stringify(options));
  }
});

test("long UTF-8 texts encode whole, with pairs that straddle a megabyte kept together", () => {
  for (const lead of [(1 << 20) - 1, 1 << 20, (1 << 20) + 1, 3 << 20]) {
    const text = "a".repeat(lead) + "😀é" + "b".repeat(5);
    assert.ok(Buffer.from(encodeChannelListText(text)).equals(Buffer.from(text, "utf8")), String(lead));
  }
});

test("a UTF-16LE file with a mark is written back in UTF-16LE with the mark", () => {
  const file = bytes([0xff, 0xfe], Buffer.from(STREAM, "utf16le"));
  const { decoded, records, saved } = reopenAndSave(file);
  assert.deepEqual({ encoding: decoded.encoding, bom: decoded.bom }, { encoding: "utf-16le", bom: true });
  assert.equal(records[1].Name, "Ünal Sport HD");
  assert.deepEqual(saved, file);
});

// The character named is the one the user sees, however many code points it is made of.
const WHOLE_CHARACTERS = [
  ["TRT 🇹🇷 HD", "🇹🇷"],
  ["Cafe\u0301 TV", "e\u0301"],
  ["Family 👨‍👩‍👧 TV", "👨‍👩‍👧"],
  [`${"é".repeat(100)} 🇹🇷`, "🇹🇷"],
];

test("a Windows-1252 file comes back byte for byte; a character it cannot store is refused", () => {
  const header = [0x42, 0x49, 0x4e, 0xc8, 0x00, 0x01, 0x02, 0x03, 0xff, 0xfe, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00];
  const name = [0x43, 0x61, 0x66, 0xe9, 0x20, 0x80, 0x20, 0x99, 0x20, 0x9f]; // "Café € ™ Ÿ"
  const file = bytes(header, '{"Type":"index"}\n{"Type":"ch","Name":"', name, '"}\n');
  const { decoded, records, saved } = reopenAndSave(file);
  assert.equal(decoded.encoding, "windows-1252");
  assert.equal(records[1].Name, "Café € ™ Ÿ");
  assert.deepEqual(saved, file);

  const prefix = "The edited text contains a character that cannot be stored in the original Windows-1252 CHL/BIN encoding: ";
  for (const [text, character] of [["Café Ā", "Ā"], ["TV 📺 HD", "📺"], ["a\ud800b", "\ud800"], ...WHOLE_CHARACTERS]) {
    assert.throws(() => encodeChannelListText(text, { encoding: "windows-1252" }), { message: prefix + character });
  }
});

test("the first character Windows-1252 cannot store, whole", () => {
  for (const [text, character] of [["Café € ™ Ÿ", ""], ["", ""], ...WHOLE_CHARACTERS]) assert.equal(firstUnstorableWindows1252(text), character, text);
});

test("the SQLite signature is the first 16 bytes exactly", () => {
  const cases = [
    [bytes("SQLite format 3\0", [0x10, 0x00]), true],
    [bytes("SQLite format 3\0"), true],
    [bytes("SQLite format 3"), false],
    [bytes("SQLite format 3 "), false],
    [bytes("sqlite format 3\0"), false],
    [bytes([]), false],
  ];
  for (const [input, expected] of cases) assert.equal(hasSqliteSignature(input), expected, JSON.stringify(input.toString("latin1")));
});
