// Two lists compared: channels matched by technical identity (type, position, frequency, polarisation,
// symbol rate, service id), then what is left by name, preferring the same position; satellites by
// position, transponders by their tuning, groups by name. Each kind lists what only one side holds and
// the pairs that differ, with the fields that differ.
import { longestRisingRun } from "./longest_rising.js";
import { finish } from "./helpers.js";

const CHANNEL_FIELDS = [
  ["name", (c) => c.name],
  ["locked", (c) => c.locked],
  ["groups", (c) => c.groupsText],
  ["satellite", (c) => c.angle],
  ["frequency", (c) => c.tuning],
  ["sid", (c) => c.sid],
];

// Items gone through between two steps of a comparison that runs in steps.
const STEP = 8192;
const stepEnds = (n) => n % STEP === STEP - 1;

function differences(a, b, fields) {
  return fields.filter(([, read]) => read(a) !== read(b)).map(([field]) => field);
}

// Pairs items of `a` with items of `b` of the same key, each used once, in list order. Most keys are
// unique: their one index stands for a queue.
function* pairBy(a, b, keyOf, pairs, { usedA, usedB }) {
  const waiting = new Map();
  for (let j = 0; j < b.length; j++) {
    if (stepEnds(j)) yield;
    if (usedB[j]) continue;
    const key = keyOf(b[j]);
    const queue = waiting.get(key);
    if (queue === undefined) waiting.set(key, j);
    else if (typeof queue === "number") waiting.set(key, [queue, j]);
    else queue.push(j);
  }
  for (let i = 0; i < a.length; i++) {
    if (stepEnds(i)) yield;
    if (usedA[i]) continue;
    const key = keyOf(a[i]);
    const queue = waiting.get(key);
    if (queue === undefined) continue;
    const j = typeof queue === "number" ? queue : queue.shift();
    if (typeof queue === "number" || !queue.length) waiting.delete(key);
    usedA[i] = 1;
    usedB[j] = 1;
    pairs.push([i, j]);
  }
}

const usedFlags = (a, b) => ({ usedA: new Uint8Array(a.length), usedB: new Uint8Array(b.length) });

// Matching by identity (records of one service with the same name first, so two records of a service
// pair up by name), then by name within a position, then by name anywhere.
function* matchChannels(a, b) {
  const used = usedFlags(a, b);
  const technical = [];
  yield* pairBy(a, b, (c) => c.identity, technical, used);
  yield* pairBy(a, b, (c) => c.technical, technical, used);
  const byName = [];
  yield* pairBy(a, b, (c) => `${c.type}|${c.match}|${c.angle}`, byName, used);
  yield* pairBy(a, b, (c) => `${c.type}|${c.match}`, byName, used);
  return { technical, byName, ...used };
}

// The pairs that keep their relative order: a longest run of pairs whose places rise on both sides.
// The others moved; an insertion early in a list moves nothing else.
function inOrder(pairs) {
  const sorted = pairs.slice().sort(([i], [k]) => i - k);
  return new Set(Array.from(longestRisingRun(sorted.map(([, j]) => j)), (n) => sorted[n][0]));
}

function* kindResult(a, b, pairs, { usedA, usedB }, fields) {
  const changed = [];
  const kept = inOrder(pairs);
  yield;
  for (let n = 0; n < pairs.length; n++) {
    if (stepEnds(n)) yield;
    const [i, j] = pairs[n];
    const fieldsChanged = differences(a[i], b[j], fields);
    if (!kept.has(i)) fieldsChanged.unshift("order");
    if (fieldsChanged.length) changed.push({ a: a[i], b: b[j], fields: fieldsChanged });
  }
  return {
    onlyA: a.filter((_, i) => !usedA[i]),
    onlyB: b.filter((_, j) => !usedB[j]),
    changed,
    same: pairs.length - changed.length,
  };
}

function compareKind(a, b, keyOf, fields) {
  const used = usedFlags(a, b);
  const pairs = [];
  finish(pairBy(a, b, keyOf, pairs, used));
  return finish(kindResult(a, b, pairs, used, fields));
}

// The comparison in steps (a generator), so that a caller can let the page draw between them.
export function* comparingLists(a, b) {
  const matched = yield* matchChannels(a.channels, b.channels);
  const pairs = [...matched.technical, ...matched.byName];
  const channels = yield* kindResult(a.channels, b.channels, pairs, matched, CHANNEL_FIELDS);
  channels.matchedByName = matched.byName.length;
  yield;
  return {
    channels,
    // The pairs in the first list's order, for ordering it like the second.
    channelPairs: pairs.map(([i, j]) => [a.channels[i], b.channels[j]]),
    satellites: compareKind(a.satellites, b.satellites, (s) => s.position, [["name", (s) => s.name]]),
    transponders: compareKind(a.transponders, b.transponders, (t) => t.key, []),
    groups: compareKind(a.groups, b.groups, (g) => g.name, [
      ["number", (g) => g.number],
      ["position", (g) => g.position],
    ]),
  };
}

export const compareLists = (a, b) => finish(comparingLists(a, b));
