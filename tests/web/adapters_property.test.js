const assert = require("node:assert/strict");
const { test } = require("node:test");
const fc = require("fast-check");
const { adapters, bytes, reopenAndSave } = require("./adapters_road.js");

const { inspectChannelListBytes, parseJsonStream, inspectJsonStreamStyle, serializeJsonStream, encodeChannelListText, detectFormat } = adapters;

const READ_FAILURES = [
  /^The CHL\/BIN file is empty\.$/,
  /^No supported JSON records were found in the CHL\/BIN file\.$/,
  /^Invalid JSON object at byte \d+: /,
  /^The file ends inside a record: it looks cut off\.$/,
];
const FORMAT_IDS = ["nsvc-sqlite", "velmora-xml", "chl-json-stream", "unknown-binary", "unknown"];
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// Bytes of framing, JSON fragments, whole records and marks, in any order.
const byteSoup = fc
  .array(
    fc.oneof(
      fc.uint8Array({ maxLength: 24 }),
      fc.constantFrom(
        "{", "}", "[", "]", '"', "\\", ",", ":", " ", "\0\n", "\r\n", "\u00e9", "\u0085", "null", "1.50",
        '{"Type":"index","Ver":1}', '{"Type":"ch","Name":"a}b{"}', '{"Type":"sat","Angle":192}',
        '{"Type":"tp","x":[1,{"y":"]"}]}', '{"Type":"fav","TVChs":["0-1"]}', '{"a":"\\"}"}', '{"bad":}'
      ).map((token) => bytes(token)),
      fc.constantFrom([0xff, 0xfe], [0xfe, 0xff], [0xef, 0xbb, 0xbf], [0x00], [0x7b, 0x00]).map((mark) => bytes(mark))
    ),
    { maxLength: 40 }
  )
  .map((parts) => bytes(...parts));

test("byte soups: only the specified failures, and a parsed stream reads back the same", () => {
  fc.assert(
    fc.property(byteSoup, fc.constantFrom("list.bin", "LIST.CHL", "list.xml", "a.nsvc", ""), (soup, name) => {
      const decoded = inspectChannelListBytes(soup);
      assert.ok(FORMAT_IDS.includes(detectFormat(decoded.text, name).id));
      const style = inspectJsonStreamStyle(decoded.text);
      let records;
      try {
        records = parseJsonStream(decoded.text);
      } catch (err) {
        assert.ok(READ_FAILURES.some((failure) => failure.test(err.message)), err.message);
        return;
      }
      const written = serializeJsonStream(records, style);
      assert.ok(same(parseJsonStream(written), records), written);
      encodeChannelListText(written, decoded);
    }),
    { numRuns: 1500 }
  );
});

// Framing without braces or brackets, as binary headers and separators are.
const framing = fc.string({
  unit: fc.constantFrom("\0", "\n", "\r", " ", ",", ":", '"', "\\", "A", "z", "\u0001", "\u00ff", "\u0085", "é"),
  maxLength: 12,
});
const records = fc.array(fc.dictionary(fc.string({ maxLength: 6 }), fc.jsonValue({ maxDepth: 2 }), { maxKeys: 5 }), {
  minLength: 1,
  maxLength: 8,
});
const style = fc.record({ container: fc.constantFrom("stream", "array"), separator: framing, prefix: framing, suffix: framing });
const encoding = fc.record({ encoding: fc.constantFrom("utf-8", "utf-16le", "utf-16be"), bom: fc.constant(true) });

test("record streams: any file written in a style opens to the same records and saves to the same bytes", () => {
  fc.assert(
    fc.property(records, style, encoding, (written, chosen, io) => {
      const file = Buffer.from(encodeChannelListText(serializeJsonStream(written, chosen), io));
      const { decoded, records: read, style: found, saved } = reopenAndSave(file);
      assert.deepEqual({ encoding: decoded.encoding, bom: decoded.bom }, { ...io });
      assert.ok(same(read, written));
      assert.equal(found.container, chosen.container);
      assert.deepEqual(saved, file);
    }),
    { numRuns: 800 }
  );
});
