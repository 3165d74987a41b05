import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { compareLists } from "../../web/app/workspace/list_compare.js";
import { withComparisonKeys } from "../../web/app/workspace/list_snapshot.js";

// Channels as a snapshot holds them: [name, freq, sid] on 19.2E H 27500 unless given.
function list(rows, type = "tv") {
  const channels = rows.map(([name, freq, sid, extra = {}], i) =>
    withComparisonKeys({ type, position: i + 1, name, angle: "19.2E", freq, sr: 27500, polar: "H", sid, locked: false, groups: [], ...extra }),
  );
  return { channels, satellites: [], transponders: [], groups: [] };
}

const names = (items) => items.map((c) => c.name);
const changes = (result) => result.channels.changed.map(({ a, b, fields }) => `${a.name}→${b.name}: ${fields.join(",")}`);

describe("matching channels of two lists", () => {
  test("the same service on two transponders matches the one on the same transponder only", () => {
    const result = compareLists(list([["X", 11000, 5], ["X", 12000, 5]]), list([["X", 12000, 5]]));
    assert.deepEqual(result.channels.onlyA.map((c) => c.freq), [11000]);
    assert.deepEqual(result.channels.onlyB, []);
    assert.equal(result.channels.same, 1);
  });

  test("a renamed channel keeps its match by identity; one moved to another transponder matches by name", () => {
    const result = compareLists(list([["Sport 1", 11000, 1], ["Kids", 11000, 2]]), list([["SPORT one", 11000, 1], ["Kids", 12500, 9]]));
    assert.deepEqual(changes(result), ["Sport 1→SPORT one: name", "Kids→Kids: frequency,sid"]);
    assert.equal(result.channels.matchedByName, 1);
  });

  test("HD and SD twins that both moved keep to their own names", () => {
    const result = compareLists(list([["News", 11000, 1], ["News HD", 11000, 2]]), list([["News HD", 12000, 8], ["Néws", 12000, 7]]));
    assert.deepEqual(
      result.channelPairs.map(([a, b]) => `${a.name}=${b.name}`),
      ["News=Néws", "News HD=News HD"],
    );
  });

  test("names match within the same satellite first", () => {
    const other = list([["Info", 12000, 8, { angle: "13.0E" }], ["Info", 12100, 9]]);
    const result = compareLists(list([["Info", 11000, 1]]), other);
    assert.deepEqual(result.channelPairs.map(([, b]) => b.sid), [9]);
  });

  test("two records of one service pair up by their names", () => {
    const result = compareLists(list([["X", 11000, 5], ["X again", 11000, 5]]), list([["X again", 11000, 5], ["X", 11000, 5]]));
    assert.deepEqual(result.channelPairs.map(([a, b]) => `${a.name}=${b.name}`), ["X=X", "X again=X again"]);
  });

  test("TV and radio never match each other", () => {
    const result = compareLists(list([["One", 11000, 1]]), list([["One", 11000, 1]], "radio"));
    assert.equal(result.channelPairs.length, 0);
  });
});

describe("what changed place", () => {
  const order = (a, b) => changes(compareLists(list(a.map((n, i) => [n, 11000, i + 1])), list(b.map((n) => [n, 11000, a.indexOf(n) + 1])))).sort();
  test("a channel taken to the front moves alone", () => assert.deepEqual(order(["A", "B", "C", "D"], ["D", "A", "B", "C"]), ["D→D: order"]));
  test("an insertion moves nothing", () => assert.deepEqual(order(["A", "B", "C"], ["A", "B", "C"]), []));
  test("two swapped neighbours: one of them moved", () => assert.equal(order(["A", "B", "C"], ["B", "A", "C"]).length, 1));
  test("locks and favourite groups are differences", () => {
    const result = compareLists(list([["A", 11000, 1]]), list([["A", 11000, 1, { locked: true, groups: ["News"] }]]));
    assert.deepEqual(changes(result), ["A→A: locked,groups"]);
  });
});
