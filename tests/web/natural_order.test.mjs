import assert from "node:assert/strict";
import { test } from "node:test";
import fc from "fast-check";
import { compareNamed, naturalCompare, naturalKey } from "../../web/app/workspace/natural_order.js";

const sign = Math.sign;
// Names of the kinds lists hold: letters of both cases, digit runs with leading zeros, blanks and marks.
const name = fc.array(fc.constantFrom(..."aAbBzZ019 -_.:&+()[]!'\"#@~|0", "00", "10", "007", "Ch", "é"), { maxLength: 12 }).map((parts) => parts.join(""));

test("keys order ASCII names exactly as the collator does, and other names fall back to it", () => {
  fc.assert(
    fc.property(name, name, (a, b) => {
      assert.equal(sign(compareNamed(a, naturalKey(a), b, naturalKey(b))), sign(naturalCompare(a, b)), `${JSON.stringify(a)} vs ${JSON.stringify(b)}`);
    }),
    { numRuns: 5000 },
  );
});

test("digit runs compare by value, leading zeros aside", () => {
  const names = ["Channel 10", "channel 2", "Channel 002", "Channel 1", "Chan", "Channel"];
  const sorted = names.slice().sort((a, b) => compareNamed(a, naturalKey(a), b, naturalKey(b)));
  assert.deepEqual(sorted, ["Chan", "Channel", "Channel 1", "channel 2", "Channel 002", "Channel 10"]);
  assert.equal(naturalKey("Nöel"), null);
});
