// The LNB shown for a satellite and the transponder a channel is saved under.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { nsvcLnbDisplay, nsvcTpForChannel } from "../../web/app/formats/nsvc.js";
import { el } from "./workspace_fake_dom.mjs";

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

describe("the transponder of a channel", () => {
  const tuning = { angle: "19.2E", freq: "11362", symbolrate: "22000", polar: "H" };
  const entries = [
    { key: "tp-a", originalId: 10, ...tuning },
    { key: "tp-b", originalId: 11, ...tuning },
    { key: "tp-c", originalId: -1, ...tuning, freq: "12000" },
    { key: "tp-d", originalId: 12, ...tuning, freq: "12000" },
  ];
  const channel = (attrs) => el("channel", { angel: "19.2E", freq: "11362", symbolrate: "22000", polar: "H", ...attrs });
  const cases = [
    ["its original transponder, even when its tuning was edited", { orv_nsvc_tp_id: "11", freq: "12000" }, "tp-b"],
    ["the first with its tuning when it has no original", {}, "tp-a"],
    ["by tuning when its original is gone", { orv_nsvc_tp_id: "99", freq: "12000" }, "tp-c"],
    ["by tuning when it was made in the editor", { orv_nsvc_tp_id: "-1", freq: "12000" }, "tp-c"],
    ["none when nothing matches", { orv_nsvc_tp_id: "-1", polar: "V" }, null],
  ];
  for (const [name, attrs, key] of cases) {
    test(name, () => assert.equal(nsvcTpForChannel(channel(attrs), entries)?.key ?? null, key));
  }

  test("entries added after a lookup are found", () => {
    const growing = entries.slice(0, 1);
    assert.equal(nsvcTpForChannel(channel({ freq: "12000" }), growing), null);
    growing.push(entries[2]);
    assert.equal(nsvcTpForChannel(channel({ freq: "12000" }), growing)?.key, "tp-c");
  });
});
