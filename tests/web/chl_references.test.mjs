import assert from "node:assert/strict";
import { test } from "node:test";
import { binChannelReference, verifyChlReadBack } from "../../web/app/codecs/chl.js";

test("a favourite reference reads both parts as numbers, anything else as 0", () => {
  const cases = [
    [3, 1001, "3-1001"],
    ["3", "1001", "3-1001"],
    [" 7 ", 12, "7-12"],
    [undefined, "x", "0-0"],
    [null, "", "0-0"],
    [2.5, 1e21, "2.5-1e+21"],
  ];
  for (const [tp, sid, expected] of cases) assert.equal(binChannelReference(tp, sid), expected, `${tp} ${sid}`);
});

test("read-back verification compares the record count first, then the channel count", () => {
  const ch = { Type: "ch" };
  const cases = [
    [[{ Type: "index" }, ch], [{ Type: "index" }, { type: "CH" }], null],
    [[{ Type: "index" }, ch, ch], [{ Type: "index" }, ch], "CHL/BIN verification failed before saving (2 of 3 records readable)."],
    [[{ Type: "index" }, ch], [{ Type: "index" }, { Type: "sat" }], "CHL/BIN verification found a channel-count mismatch."],
    [[ch], [{ Type: " ch" }], "CHL/BIN verification found a channel-count mismatch."],
  ];
  for (const [expected, readBack, message] of cases) {
    if (message) assert.throws(() => verifyChlReadBack(expected, readBack), { message });
    else assert.doesNotThrow(() => verifyChlReadBack(expected, readBack));
  }
});
