// Group limits, exact masks and the ordinal ("V4") detection on plain values.
import assert from "node:assert/strict";
import { afterEach, describe, test } from "node:test";
import {
  favoriteGroupBit,
  favoriteGroupLimit,
  favoriteGroupsFromMask,
  favoriteMaskFromGroups,
  isPowerOfTwo,
} from "../../web/app/workspace/favorite_masks.js";
import { normalizeFavoriteName } from "../../web/app/workspace/favorite_matching.js";
import { projectFormat } from "../../web/app/workspace/formats.js";
import { setProjectFormat } from "../../web/app/workspace/models.js";
import { activeNamedGroupCount, looksLikeOrdinalValues } from "../../web/app/workspace/favorite_reading.js";
import { el } from "./workspace_fake_dom.mjs";

const inFormat = (format, fn) => {
  setProjectFormat(format);
  return fn();
};
afterEach(() => {
  setProjectFormat("none");
});

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => String(from + i));

describe("group limits", () => {
  for (const [format, limit, compatibility] of [
    ["nsvc-sqlite", 32, 32],
    ["velmora-xml", 53, 30],
    ["chl-json-stream", 53, 30],
    ["none", 53, 30],
  ]) {
    test(format, () => {
      assert.deepEqual(inFormat(format, () => [favoriteGroupLimit(), projectFormat().compatibilityLimit]), [limit, compatibility]);
    });
  }
});

describe("masks from groups", () => {
  const cases = [
    ["groups 1, 3 and 53 give 2^52 + 5 exactly", "velmora-xml", [1, 3, 53], "4503599627370501"],
    ["groups 1, 2 and 5", "velmora-xml", [1, 2, 5], "19"],
    ["group numbers as texts", "velmora-xml", ["1", "2", "5"], "19"],
    ["every group up to 53 fills 53 bits", "velmora-xml", range(1, 53), "9007199254740991"],
    ["group 54 and group 0 add nothing", "velmora-xml", [54, 0, -1, "x"], "0"],
    ["group 33 adds nothing in an NSVC project", "nsvc-sqlite", [1, 33], "1"],
    ["group 32 is the top bit of the NSVC mask", "nsvc-sqlite", [32], "2147483648"],
    ["a repeated group does not carry into the next bit", "velmora-xml", [3, 3], "4"],
  ];
  for (const [name, format, groups, mask] of cases) {
    test(name, () => assert.equal(inFormat(format, () => favoriteMaskFromGroups(groups)), mask));
  }

  test("an explicit limit cuts off higher groups", () => {
    assert.equal(favoriteMaskFromGroups([1, 3, 5], 4), "5");
    assert.equal(favoriteGroupBit(5, 4), 0n);
    assert.equal(favoriteGroupBit("53"), 2n ** 52n);
  });
});

describe("groups from masks", () => {
  const cases = [
    ["2^52 + 5 holds groups 1, 3 and 53", "velmora-xml", "4503599627370501", undefined, ["1", "3", "53"]],
    ["2^53 + 1 keeps group 1 (a double would round it away)", "velmora-xml", "9007199254740993", undefined, ["1"]],
    ["2^54 + 1 keeps group 1 and drops the bit beyond the limit", "velmora-xml", "18014398509481985", undefined, ["1"]],
    ["53 bits set give every group", "velmora-xml", "9007199254740991", undefined, range(1, 53)],
    ["the fraction is dropped", "velmora-xml", "19.9", undefined, ["1", "2", "5"]],
    ["a number is read as well as a text", "velmora-xml", 19, undefined, ["1", "2", "5"]],
    ["blanks around the digits", "velmora-xml", " 6 ", undefined, ["2", "3"]],
    ["empty reads 0", "velmora-xml", "", undefined, []],
    ["not a number reads 0", "velmora-xml", "abc", undefined, []],
    ["-1 means no group outside NSVC", "velmora-xml", "-1", undefined, []],
    ["-1 means all 32 groups in NSVC", "nsvc-sqlite", "-1", undefined, range(1, 32)],
    ["the sign bit is group 32 in NSVC", "nsvc-sqlite", "-2147483648", undefined, ["32"]],
    ["2^32 wraps to nothing in NSVC", "nsvc-sqlite", "4294967296", undefined, []],
    ["not a number reads 0 in NSVC", "nsvc-sqlite", "abc", undefined, []],
    ["the group count limits the groups read", "velmora-xml", "7", 2, ["1", "2"]],
    ["the format limit wins over a larger group count", "nsvc-sqlite", "8589934591", 53, range(1, 32)],
  ];
  for (const [name, format, mask, groupCount, groups] of cases) {
    test(name, () => assert.deepEqual(inFormat(format, () => favoriteGroupsFromMask(mask, groupCount)), groups));
  }

  test("every single group and every pair survives a round trip", () => {
    const groups = range(1, 53);
    for (const a of groups) {
      for (const b of groups) {
        const expected = [...new Set([a, b])].sort((x, y) => x - y);
        assert.deepEqual(favoriteGroupsFromMask(favoriteMaskFromGroups([a, b])), expected);
      }
    }
  });
});

describe("powers of two", () => {
  const cases = [
    ["1", true],
    ["2", true],
    ["8", true],
    ["3", false],
    ["6", false],
    ["0", false],
    ["-4", false],
    ["", false],
    ["x", false],
    ["8 groups", true],
    ["4503599627370496", true],
    ["4503599627370497", false],
    ["9007199254740993", false],
  ];
  for (const [value, expected] of cases) {
    test(`${JSON.stringify(value)} → ${expected}`, () => assert.equal(isPowerOfTwo(value), expected));
  }
});

describe("ordinal detection", () => {
  const group = (favName, numble) => el("fav", numble === undefined ? { favName } : { favName, numble });

  const counts = [
    ["named groups up to the first receiver default name", [group("Sport", "1"), group("News", "2"), group("Kids", "3"), group("FAV04", "4"), group("Music", "9")], 3],
    ["the highest number before that point, not the count", [group("Sport", "1"), group("News", "7"), group(" fav12 ", "12")], 7],
    ["no named group first: every group counts", [group("FAV01", "1"), group("FAV02", "2"), group("Kids", "3")], 3],
    ["groups without numbers count as a whole", [group("Sport"), group("News")], 2],
  ];
  for (const [name, groups, expected] of counts) {
    test(`active groups: ${name}`, () => assert.equal(activeNamedGroupCount(groups), expected));
  }

  test("active groups are capped at the format's limit", () => {
    const many = Array.from({ length: 60 }, (_, i) => group(`FAV${i + 1}`, String(i + 1)));
    assert.equal(activeNamedGroupCount(many), 53);
    assert.equal(inFormat("nsvc-sqlite", () => activeNamedGroupCount(many)), 32);
  });

  const decisions = [
    ["ascending group numbers with a 3", 3, [1, 1, 2, 3, 3], true],
    ["the same values out of order", 3, [1, 3, 2], false],
    ["only single-group masks", 4, [1, 2, 4], false],
    ["fewer than three active groups", 2, [1, 1, 2, 3], false],
    ["a value above the active groups", 3, [1, 3, 5], false],
    ["a single-group mask of group 4 or higher", 9, [1, 3, 8], false],
    ["4 is allowed: it could be group 4's number", 5, [1, 3, 4, 5], true],
    ["no values", 5, [], false],
  ];
  for (const [name, active, values, expected] of decisions) {
    test(`values: ${name}`, () => assert.equal(looksLikeOrdinalValues(active, values), expected));
  }
});

test("favourite names compare trimmed, lower-cased, with single blanks", () => {
  assert.equal(normalizeFavoriteName("  BBC\t One \n HD "), "bbc one hd");
  assert.equal(normalizeFavoriteName(undefined), "");
});
