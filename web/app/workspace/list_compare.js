// Two lists compared: channels matched by technical identity (type, position, frequency, polarisation,
// symbol rate, service id), then what is left by name, preferring the same position; satellites by
// position, transponders by their tuning, groups by name. Each kind lists what only one side holds and
// the pairs that differ, with the fields that differ.
import { longestRisingRun } from "./longest_rising.js";

const CHANNEL_FIELDS = [
  ["name", (c) => c.name],
  ["locked", (c) => c.locked],
  ["groups", (c) => c.groups.join("\n")],
  ["satellite", (c) => c.angle],
  ["frequency", (c) => `${c.freq} ${c.polar} ${c.sr}`],
  ["sid", (c) => c.sid],
];

function differences(a, b, fields) {
  return fields.filter(([, read]) => read(a) !== read(b)).map(([field]) => field);
}

// Pairs items of `a` with items of `b` of the same key, each used once, in list order.
function pairBy(a, b, keyOf, pairs, { usedA, usedB }) {
  const waiting = new Map();
  b.forEach((item, i) => {
    if (usedB.has(i)) return;
    const key = keyOf(item);
    if (!waiting.has(key)) waiting.set(key, []);
    waiting.get(key).push(i);
  });
  a.forEach((item, i) => {
    if (usedA.has(i)) return;
    const queue = waiting.get(keyOf(item));
    if (!queue?.length) return;
    const j = queue.shift();
    usedA.add(i);
    usedB.add(j);
    pairs.push([i, j]);
  });
}

// Matching by identity (records of one service with the same name first, so two records of a service
// pair up by name), then by name within a position, then by name anywhere.
function matchChannels(a, b) {
  const used = { usedA: new Set(), usedB: new Set() };
  const technical = [];
  pairBy(a, b, (c) => `${c.technical}|${c.match}`, technical, used);
  pairBy(a, b, (c) => c.technical, technical, used);
  const byName = [];
  pairBy(a, b, (c) => `${c.type}|${c.match}|${c.angle}`, byName, used);
  pairBy(a, b, (c) => `${c.type}|${c.match}`, byName, used);
  return { technical, byName, ...used };
}

// The pairs that keep their relative order: a longest run of pairs whose places rise on both sides.
// The others moved; an insertion early in a list moves nothing else.
function inOrder(pairs) {
  const sorted = pairs.slice().sort(([i], [k]) => i - k);
  return new Set(Array.from(longestRisingRun(sorted.map(([, j]) => j)), (n) => sorted[n][0]));
}

function kindResult(a, b, pairs, { usedA, usedB }, fields) {
  const changed = [];
  const kept = inOrder(pairs);
  for (const [i, j] of pairs) {
    const fieldsChanged = differences(a[i], b[j], fields);
    if (!kept.has(i)) fieldsChanged.unshift("order");
    if (fieldsChanged.length) changed.push({ a: a[i], b: b[j], fields: fieldsChanged });
  }
  return {
    onlyA: a.filter((_, i) => !usedA.has(i)),
    onlyB: b.filter((_, j) => !usedB.has(j)),
    changed,
    same: pairs.length - changed.length,
  };
}

function compareKind(a, b, keyOf, fields) {
  const used = { usedA: new Set(), usedB: new Set() };
  const pairs = [];
  pairBy(a, b, keyOf, pairs, used);
  return kindResult(a, b, pairs, used, fields);
}

export function compareLists(a, b) {
  const matched = matchChannels(a.channels, b.channels);
  const channels = kindResult(a.channels, b.channels, [...matched.technical, ...matched.byName], matched, CHANNEL_FIELDS);
  channels.matchedByName = matched.byName.length;
  return {
    channels,
    // The pairs in the first list's order, for ordering it like the second.
    channelPairs: [...matched.technical, ...matched.byName].map(([i, j]) => [a.channels[i], b.channels[j]]),
    satellites: compareKind(a.satellites, b.satellites, (s) => s.position, [["name", (s) => s.name]]),
    transponders: compareKind(a.transponders, b.transponders, (t) => t.key, []),
    groups: compareKind(a.groups, b.groups, (g) => g.name, [
      ["number", (g) => g.number],
      ["position", (g) => g.position],
    ]),
  };
}
