#!/usr/bin/env node
// Writes web/emoji_data.js, the emoji and flag tables of the on-screen keyboard, from the emojibase-data
// package (and flag-icons' list of which codes are ISO 3166-1). Run again after updating either package.
//
// Selection rule, applied to the package's emoji in its own order:
// - each emoji in Unicode's fully-qualified form;
// - only Emoji 15.0 and older, the newest that Debian 12's colour emoji font draws; skin-tone variants
//   and the component group are left out (the package keeps skin tones apart from the base emoji);
// - "broadcast" is the curated BROADCAST list below, in its order; no other category repeats them;
// - every other category takes the emoji of its package groups or subgroups, in package order, up to
//   its count;
// - "other" takes what is left one package group at a time in turn, each in package order, until it
//   holds its count, and lists them in package order.
// Flags: every country flag whose code flag-icons marks as ISO 3166-1, plus EU, UN and the flags of
// England, Scotland and Wales; named by the package's label without "flag: ".
import { writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const require = createRequire(import.meta.url);
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..");
export const OUTPUT = path.join(root, "web/emoji_data.js");

const NEWEST_VERSION = 15;

// Television, radio and media, by the package's labels.
const BROADCAST = [
  "television", "radio", "satellite antenna", "satellite", "clapper board", "movie camera", "video camera",
  "film projector", "film frames", "videocassette", "optical disk", "dvd", "studio microphone", "level slider",
  "control knobs", "microphone", "headphone", "speaker high volume", "muted speaker", "loudspeaker", "megaphone",
  "antenna bars", "newspaper", "musical note", "musical notes", "soccer ball", "video game", "globe with meridians",
  "performing arts",
];

const HANDS = ["hand-fingers-open", "hand-fingers-partial", "hand-single-finger", "hand-fingers-closed", "hands", "hand-prop"];
const ANIMALS = ["animal-mammal", "animal-bird", "animal-amphibian", "animal-reptile", "animal-marine", "animal-bug"];

// Each category: id, name, count, and what it draws from (groups or subgroups of the package).
const CATEGORIES = [
  { id: "broadcast", name: "Broadcast & Media", count: 29 },
  { id: "smileys", name: "Smileys & Emotion", count: 195, groups: ["smileys-emotion"], subgroups: HANDS },
  { id: "people", name: "People & Body", count: 174, groups: ["people-body"] },
  { id: "animals", name: "Animals", count: 125, subgroups: ANIMALS },
  { id: "nature", name: "Nature & Weather", count: 67, subgroups: ["plant-flower", "plant-other", "sky-weather"] },
  { id: "food", name: "Food & Drink", count: 58, groups: ["food-drink"] },
  { id: "activities", name: "Sports & Activities", count: 46, groups: ["activities"] },
  { id: "travel", name: "Travel & Places", count: 80, groups: ["travel-places"] },
  { id: "objects", name: "Objects & Tools", count: 74, groups: ["objects"] },
  { id: "symbols", name: "Symbols & Shapes", count: 166, groups: ["symbols"] },
  { id: "other", name: "Other Emoji", count: 238 },
];

const EXTRA_FLAGS = ["EU", "UN", "GB-ENG", "GB-SCT", "GB-WLS"];

function packageData() {
  return {
    emoji: require("emojibase-data/en/data.json"),
    meta: require("emojibase-data/meta/groups.json"),
    countries: require("flag-icons/country.json"),
    version: require("emojibase-data/package.json").version,
  };
}

// The package adds U+FE0F after every emoji; Unicode's fully-qualified form keeps it only after characters
// that are not shown as emoji by default, so a name carries no needless code point.
const qualified = (text) => text.replace(/(\p{Emoji_Presentation})\uFE0F/gu, "$1");

const item = (entry) => ({ char: qualified(entry.emoji), name: entry.label, keywords: (entry.tags ?? []).join(" ") });

function take(pool, used, wanted, count) {
  const picked = [];
  for (const entry of pool) {
    if (picked.length === count) break;
    if (used.has(entry) || !wanted(entry)) continue;
    used.add(entry);
    picked.push(entry);
  }
  return picked;
}

// The leftovers one group at a time in turn, until `count`.
function takeInTurn(pool, used, count) {
  const byGroup = new Map();
  for (const entry of pool) if (!used.has(entry)) byGroup.set(entry.groupName, [...(byGroup.get(entry.groupName) ?? []), entry]);
  const queues = [...byGroup.values()];
  const picked = [];
  while (picked.length < count && queues.some((q) => q.length)) {
    for (const queue of queues) if (queue.length && picked.length < count) picked.push(queue.shift());
  }
  for (const entry of picked) used.add(entry);
  return picked.sort((a, b) => a.order - b.order);
}

export function emojiCategories({ emoji, meta }) {
  const named = emoji.map((entry) => ({ ...entry, groupName: meta.groups[entry.group], subgroupName: meta.subgroups[entry.subgroup] }));
  const pool = named
    .filter((e) => e.groupName && e.groupName !== "component" && e.subgroupName !== "country-flag" && e.subgroupName !== "subdivision-flag")
    .filter((e) => e.version <= NEWEST_VERSION)
    .sort((a, b) => a.order - b.order);
  const used = new Set();
  return CATEGORIES.map(({ id, name, count, groups = [], subgroups = [] }) => {
    let entries;
    if (id === "broadcast") {
      entries = BROADCAST.map((label) => pool.find((e) => e.label === label) ?? fail(`no emoji labelled ${label}`));
      entries.forEach((e) => used.add(e));
    } else if (id === "other") {
      entries = takeInTurn(pool, used, count);
    } else {
      entries = take(pool, used, (e) => groups.includes(e.groupName) || subgroups.includes(e.subgroupName), count);
    }
    if (entries.length !== count) fail(`${id} has ${entries.length} emoji, not ${count}`);
    return { id, name, items: entries.map(item) };
  });
}

const REGIONAL_A = 0x1f1e6;
const TAG_BASE = 0xe0000;

// "TR" for 🇹🇷, "GB-ENG" for the tag sequence of England.
function flagCode(char) {
  const points = Array.from(char, (c) => c.codePointAt(0));
  if (points.length === 2) return String.fromCharCode(...points.map((p) => 65 + p - REGIONAL_A));
  const tags = String.fromCharCode(...points.slice(1, -1).map((p) => p - TAG_BASE)).toUpperCase();
  return `${tags.slice(0, 2)}-${tags.slice(2)}`;
}

export function flagTable({ emoji, meta, countries }) {
  const iso = new Set(countries.filter((c) => c.iso).map((c) => c.code.toUpperCase()));
  const flags = emoji
    .filter((e) => ["country-flag", "subdivision-flag"].includes(meta.subgroups[e.subgroup]) && e.version <= NEWEST_VERSION)
    .sort((a, b) => a.order - b.order)
    .map((e) => ({ char: e.emoji, name: e.label.replace(/^flag: /, ""), code: flagCode(e.emoji), keywords: (e.tags ?? []).join(" ") }))
    .filter((f) => iso.has(f.code) || EXTRA_FLAGS.includes(f.code));
  if (flags.length !== iso.size + EXTRA_FLAGS.length) fail(`${flags.length} flags, not ${iso.size + EXTRA_FLAGS.length}`);
  return flags;
}

function fail(message) {
  throw new Error(`make_emoji_data: ${message}`);
}

const lines = (list, indent) => list.map((entry) => `${indent}${JSON.stringify(entry)},`).join("\n");

export function emojiDataSource(data = packageData()) {
  const categories = emojiCategories(data)
    .map(({ id, name, items }) => `  {\n    id: ${JSON.stringify(id)},\n    name: ${JSON.stringify(name)},\n    items: [\n${lines(items, "      ")}\n    ],\n  },`)
    .join("\n");
  return `// Generated by scripts/make_emoji_data.mjs from emojibase-data ${data.version}; do not edit.
// The emoji table of the on-screen keyboard and the flag table, for the page and for Node.
(function (root) {
const ORV_EMOJI_CATEGORIES = [
${categories}
];
const ORV_FLAGS = [
${lines(flagTable(data), "  ")}
];
root.ORV_EMOJI_CATEGORIES = ORV_EMOJI_CATEGORIES;
root.ORV_FLAGS = ORV_FLAGS;
if (typeof module === "object" && module.exports) module.exports = { ORV_EMOJI_CATEGORIES, ORV_FLAGS };
})(globalThis);
`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) writeFileSync(OUTPUT, emojiDataSource());
