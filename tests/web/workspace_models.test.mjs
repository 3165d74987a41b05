import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { attr, int, numberValue, uid } from "../../web/app/workspace/helpers.js";
import { esc } from "../../web/app/views/markup.js";
import { buildMembershipIndex, indexByKey, rawChannelKey } from "../../web/app/workspace/channel_models.js";
import { el } from "./workspace_fake_dom.mjs";

const SERVICE = {
  angel: "19.2E",
  freq: "11362",
  symbolrate: "22000",
  polar: "H",
  network_id: "1",
  stream_id: "1079",
  service_id: "28006",
};

describe("service identity key", () => {
  test("joins the type and twelve attribute texts in a fixed order", () => {
    assert.equal(
      rawChannelKey(el("channel", { ...SERVICE, signal_type: "satellite", tuner_id: "1", isi: "2", plp_id: "3", t2mipid: "4" }), "tv"),
      "tv|satellite|19.2E|1|11362|22000|H|1|1079|28006|2|3|4",
    );
  });

  const cases = [
    ["absent signal_type, tuner_id, isi, plp_id, t2mipid equal their defaults", { signal_type: "satellite", tuner_id: "0", isi: "0", plp_id: "0", t2mipid: "0" }, "tv", true],
    ["an absent network_id is empty, not 0", { network_id: "0" }, "tv", false],
    ["an explicitly empty tuner_id is not its default", { tuner_id: "" }, "tv", false],
    ["the same attributes on a radio record are another service", {}, "radio", false],
    ["angle texts compare exactly", { angel: "19.20E" }, "tv", false],
  ];
  for (const [name, changes, type, same] of cases) {
    test(name, () => {
      const base = { ...SERVICE };
      if ("network_id" in changes) delete base.network_id;
      const a = rawChannelKey(el("channel", base), "tv");
      const b = rawChannelKey(el("channel", { ...base, ...changes }), type);
      assert.equal(a === b, same, `${a}\n${b}`);
    });
  }
});

test("membership index lists group numbers once, in group order, unknown groups last as first met", () => {
  const node = el("channel", SERVICE);
  const other = el("channel", { ...SERVICE, service_id: "1" });
  const fav = (n, element = node) => ({ key: rawChannelKey(element, "tv"), fav: String(n) });
  const groups = [{ number: "3" }, { number: "1" }, { number: "2" }];
  const index = buildMembershipIndex(indexByKey([fav(9), fav(2), fav(1), fav(7), fav(3), fav(2), fav(5, other)]), groups);
  assert.deepEqual(index.get(rawChannelKey(node, "tv")), [3, 1, 2, 9, 7]);
  assert.deepEqual(index.get(rawChannelKey(other, "tv")), [5]);
});

test("small helpers", () => {
  const node = el("channel", { name: "", fav: "3" });
  assert.deepEqual([attr(node, "name", "x"), attr(node, "fav"), attr(node, "lcn"), attr(node, "lcn", "0"), attr(null, "fav", "-")], ["", "3", "", "0", "-"]);
  const ints = [["12abc", 12], ["  -3", -3], ["", 0], ["abc", 0], [null, 0], [7.9, 7]];
  for (const [input, expected] of ints) assert.equal(int(input), expected, `int(${input})`);
  const numbers = [["2.5", 9, 2.5], [" ", 9, 9], ["x", 9, 9], [null, 9, 9], [4, 9, 4], [NaN, 9, 9]];
  for (const [input, fallback, expected] of numbers) assert.equal(numberValue(input, fallback), expected, `numberValue(${input})`);
  assert.equal(esc(`<a href="x">'&'</a>`), "&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;");
});

test("uid is made once per element, with the prefix of the first request, and never as an attribute", () => {
  const node = el("sat", {});
  const first = uid(node, "sat");
  assert.match(first, /^sat-\d+$/);
  assert.equal(uid(node, "other"), first);
  assert.notEqual(uid(el("sat", {}), "sat"), first);
  assert.equal(node.attributeCount(), 0);
});
