// The LNB shown for a satellite of an NSVC list.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { nsvcLnbDisplay } from "../../web/app/codecs/nsvc.js";

describe("LNB display values", () => {
  const snapshot = {
    lnbs: [
      { id: 1, low_frequency: 9750, high_frequency: 10750, diseqc10: 2 },
      { id: 2, low_frequency: 0, high_frequency: 0, diseqc10: 0 },
      { id: 3, low_frequency: 5150, high_frequency: "x", diseqc10: 1 },
    ],
  };
  const cases = [
    [1, { low: 9750, high: 10750, diseqc: 2 }],
    [2, { low: 9750, high: 10600, diseqc: 0 }],
    [3, { low: 5150, high: 10600, diseqc: 1 }],
    [9, { low: 9750, high: 10600, diseqc: 0 }],
  ];
  for (const [id, expected] of cases) test(`row ${id}`, () => assert.deepEqual(nsvcLnbDisplay(snapshot, id), expected));
  test("a snapshot without LNB rows", () => assert.deepEqual(nsvcLnbDisplay({ lnbs: null }, 1), { low: 9750, high: 10600, diseqc: 0 }));
});
