import assert from "node:assert/strict";
import { test } from "node:test";
import fc from "fast-check";
import { compareNamed, nameRanks, naturalCompare, naturalKey } from "../../web/app/workspace/natural_order.js";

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

// Ranks are kept from call to call: each batch places its new names among all met before, by a search
// per name or by a merge, and must still order every pair of its names as the collator does.
const mixedName = fc.array(fc.constantFrom(..."aAbB019 -.", "00", "10", "é", "É", "ع", "ب", "🎬", "Ö", "o"), { maxLength: 6 }).map((parts) => parts.join(""));

test("ranks kept across calls order names as the collator does, equal names sharing a rank", () => {
  fc.assert(
    fc.property(fc.array(fc.array(mixedName, { maxLength: 40 }), { minLength: 1, maxLength: 6 }), (batches) => {
      for (const batch of batches) {
        const ranks = nameRanks(batch);
        for (const a of batch) {
          for (const b of batch) assert.equal(sign(ranks.get(a) - ranks.get(b)), sign(naturalCompare(a, b)), `${JSON.stringify(a)} vs ${JSON.stringify(b)}`);
        }
      }
    }),
    { numRuns: 300 },
  );
});
