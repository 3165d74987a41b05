// The on-screen keyboard's keys, items, search and memory, and the emoji and flag tables it offers.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { describe, test } from "node:test";
import { OUTPUT, emojiDataSource } from "../../scripts/make_emoji_data.mjs";
import {
  KEY_SETS,
  deleteBackward,
  emojiItems,
  flagItems,
  itemKey,
  searchItems,
  storedItems,
  toggledItem,
  withItemFirst,
} from "../../web/app/views/keyboard_items.js";

const { ORV_EMOJI_CATEGORIES, ORV_FLAGS } = createRequire(import.meta.url)("../../web/emoji_data.js");

describe("the emoji and flag tables", () => {
  test("eleven categories with their counts, 1252 emoji, none twice", () => {
    assert.deepEqual(
      ORV_EMOJI_CATEGORIES.map((c) => [c.id, c.name, c.items.length]),
      [
        ["broadcast", "Broadcast & Media", 29],
        ["smileys", "Smileys & Emotion", 195],
        ["people", "People & Body", 174],
        ["animals", "Animals", 125],
        ["nature", "Nature & Weather", 67],
        ["food", "Food & Drink", 58],
        ["activities", "Sports & Activities", 46],
        ["travel", "Travel & Places", 80],
        ["objects", "Objects & Tools", 74],
        ["symbols", "Symbols & Shapes", 166],
        ["other", "Other Emoji", 238],
      ],
    );
    const chars = ORV_EMOJI_CATEGORIES.flatMap((c) => c.items.map((item) => item.char));
    assert.equal(new Set(chars).size, 1252);
    for (const item of ORV_EMOJI_CATEGORIES.flatMap((c) => c.items)) assert.ok(item.char && item.name && typeof item.keywords === "string", item.name);
    assert.ok(!chars.some((c) => /[\u{1F3FB}-\u{1F3FF}]/u.test(c)), "no skin-tone variants");
  });

  test("254 flags: the ISO countries, EU, UN and three British nations, each code matching its emoji", () => {
    assert.equal(ORV_FLAGS.length, 254);
    const codes = new Set(ORV_FLAGS.map((f) => f.code));
    for (const code of ["TR", "DE", "SA", "EU", "UN", "GB-ENG", "GB-SCT", "GB-WLS"]) assert.ok(codes.has(code), code);
    for (const code of ["AC", "CP", "DG", "EA", "IC", "TA", "XK"]) assert.ok(!codes.has(code), code);
    const regional = (code) => String.fromCodePoint(...[...code].map((c) => 0x1f1e6 + c.charCodeAt(0) - 65));
    for (const flag of ORV_FLAGS.filter((f) => f.code.length === 2)) assert.equal(flag.char, regional(flag.code));
  });

  test("the generator writes exactly the committed file", () => {
    assert.equal(emojiDataSource(), readFileSync(OUTPUT, "utf8"));
  });
});

describe("key sets", () => {
  test("the four fixed sets hold their keys in order", () => {
    assert.equal(KEY_SETS.english.join(""), "QWERTYUIOPASDFGHJKLZXCVBNM");
    assert.equal(KEY_SETS.arabic.length, 36);
    assert.deepEqual(KEY_SETS.arabic.slice(26, 29), ["ر", "لا", "ى"], "lam-alef is one key");
    assert.equal(KEY_SETS.numbers.join(""), "1234567890");
    assert.equal(KEY_SETS.symbols.length, 74);
    assert.deepEqual(
      KEY_SETS.symbols.flatMap((key, i) => (key === "₫" ? [i] : [])),
      [39, 52],
      "the dong sign stands twice",
    );
    assert.deepEqual([KEY_SETS.symbols[0], KEY_SETS.symbols.at(-1)], ["♦", "✕"]);
  });
});

describe("searching", () => {
  const emoji = emojiItems(ORV_EMOJI_CATEGORIES);
  const flags = flagItems(ORV_FLAGS);

  test("flags are found by name or by their code, which the keywords carry", () => {
    const turkey = flags.find((f) => f.code === "TR");
    assert.ok(!turkey.name.toLowerCase().includes("tr"), "the name alone would not find it");
    const found = searchItems("flags", flags, " TR ");
    assert.ok(found.includes(turkey));
    assert.ok(found.every((f) => `${f.name} ${f.keywords}`.toLowerCase().includes("tr")));
    assert.deepEqual(
      searchItems("flags", flags, "gb-eng").map((f) => f.code),
      ["GB-ENG"],
    );
  });

  test("emoji are found within the chosen category by name, keyword, category name or character", () => {
    const cases = [
      ["television", "all", ["📺"]],
      ["television", "smileys", []],
      ["broadcast & media", "all", emoji.filter((e) => e.category === "broadcast").map((e) => e.char)],
      ["📡", "broadcast", ["📡"]],
    ];
    for (const [q, category, chars] of cases) {
      assert.deepEqual(
        searchItems("emoji", emoji, q, category).map((e) => e.char),
        chars,
        `${q} in ${category}`,
      );
    }
    assert.equal(searchItems("emoji", emoji, "", "all").length, 1252);
  });
});

describe("recent and favourite items", () => {
  const [tv, radio] = emojiItems(ORV_EMOJI_CATEGORIES);
  const turkey = flagItems(ORV_FLAGS).find((f) => f.code === "TR");

  test("an item pressed again moves to the front once; the list keeps its limit", () => {
    let recent = [];
    for (const item of [tv, radio, turkey, tv]) recent = withItemFirst(recent, item, 80);
    assert.deepEqual(recent.map(itemKey), ["emoji|📺", "flag|🇹🇷", "emoji|📻"]);
    assert.deepEqual(withItemFirst(recent, turkey, 2).map(itemKey), ["flag|🇹🇷", "emoji|📺"]);
  });

  test("a favourite is added at the front, and removed when toggled again", () => {
    const once = toggledItem([tv], turkey, 200);
    assert.deepEqual(once.map(itemKey), ["flag|🇹🇷", "emoji|📺"]);
    assert.deepEqual(toggledItem(once, { ...turkey }, 200).map(itemKey), ["emoji|📺"]);
  });

  test("a stored list that is not a list of items starts empty", () => {
    for (const text of [null, "", "{oops", '{"char":"📺","type":"emoji"}', "42", '"📺"']) assert.deepEqual(storedItems(text), [], String(text));
    assert.deepEqual(storedItems(JSON.stringify([tv, null, { name: "no char" }, turkey])).map(itemKey), ["emoji|📺", "flag|🇹🇷"]);
  });
});

describe("backspace", () => {
  test("removes the selection, or one code point before the caret", () => {
    const cases = [
      ["News😀", 6, 6, "News", 4],
      ["A😀B", 3, 3, "AB", 1],
      ["🇹🇷", 4, 4, "🇹", 2],
      ["🇹", 2, 2, "", 0],
      ["لا", 2, 2, "ل", 1],
      ["abcdef", 1, 4, "aef", 1],
      ["abc", 0, 0, "abc", 0],
    ];
    for (const [text, start, end, after, caret] of cases) assert.deepEqual(deleteBackward(text, start, end), { text: after, caret }, text);
  });
});
