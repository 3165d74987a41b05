// Matching picons to channels by name: the channel index built once per load, and the candidates and
// status of one picon against it.
import { compareNamed, naturalKey } from "./natural_order.js";
import { cleanPiconName, normalizedPiconStem, piconNameVariants, piconTokenSet, tokenSimilarity } from "./picon_names.js";

const EXACT_SCORE = 100;
const VARIANT_SCORE = 92;
// The pool of channels sharing a word stops growing past this many per name, so a common word costs
// no more than a few hundred comparisons.
const POOL_LIMIT = 400;
const SIMILAR_FLOOR = 45;
const SIMILAR_LIMIT = 8;
const SUGGEST_FLOOR = 76;
const SUGGEST_LEAD = 10;

function append(map, key, channel) {
  if (!key) return;
  const list = map.get(key);
  if (list) list.push(channel);
  else map.set(key, [channel]);
}

// `channels`: channel models (TV, then radio), each with `uid` and `name`.
export function buildPiconChannelIndex(channels) {
  // Beside the maps by name: each channel's words and natural sort key, made once for all picons.
  const index = { exact: new Map(), variant: new Map(), exportName: new Map(), token: new Map(), byUid: new Map(), tokensOf: new Map(), keyOf: new Map() };
  for (const channel of channels) {
    const { name } = channel;
    index.keyOf.set(channel, naturalKey(name));
    append(index.exact, normalizedPiconStem(name), channel);
    for (const variant of piconNameVariants(name)) append(index.variant, variant, channel);
    append(index.exportName, normalizedPiconStem(cleanPiconName(name, ".png")), channel);
    const tokens = piconTokenSet(name);
    index.tokensOf.set(channel, tokens);
    for (const token of tokens) {
      if (!index.token.has(token)) index.token.set(token, new Set());
      index.token.get(token).add(channel);
    }
    index.byUid.set(channel.uid, channel);
  }
  return index;
}

const distinct = (values) => [...new Set(values.filter(Boolean))];

function exactChannels(names, index) {
  for (const stem of distinct(names.map(normalizedPiconStem))) {
    const found = [...(index.exact.get(stem) ?? []), ...(index.exportName.get(stem) ?? [])];
    if (found.length) return found.map((channel) => ({ channel, score: EXACT_SCORE, reason: "exact" }));
  }
  return [];
}

function variantChannels(names, index) {
  for (const variant of distinct(names.flatMap(piconNameVariants))) {
    const found = index.variant.get(variant);
    if (found) return found.map((channel) => ({ channel, score: VARIANT_SCORE, reason: "normalized" }));
  }
  return [];
}

// Best first, ties in the natural order of the names (through their keys: candidates of a common word
// are sorted for every picon).
const byScoreThenName = (keyOf) => (a, b) =>
  b.score - a.score || compareNamed(a.channel.name, keyOf.get(a.channel) ?? null, b.channel.name, keyOf.get(b.channel) ?? null);

// The first `limit` items in `compare` order, as a stable sort would give them: one comparison for most
// items, so a common word's hundreds of equal scores are not all sorted by name.
function firstInOrder(items, limit, compare) {
  const best = [];
  for (const item of items) {
    if (best.length === limit && compare(item, best[limit - 1]) >= 0) continue;
    let at = best.length;
    while (at > 0 && compare(item, best[at - 1]) < 0) at--;
    best.splice(at, 0, item);
    if (best.length > limit) best.pop();
  }
  return best;
}

function similarChannels(names, index) {
  const nameTokens = names.map(piconTokenSet);
  const pool = new Set();
  for (const tokens of nameTokens) {
    for (const token of tokens) {
      for (const channel of index.token.get(token) ?? []) pool.add(channel);
      if (pool.size > POOL_LIMIT) break;
    }
  }
  const scored = [];
  for (const channel of pool) {
    const channelTokens = index.tokensOf.get(channel) ?? piconTokenSet(channel.name);
    let score = 0;
    for (const tokens of nameTokens) score = Math.max(score, tokenSimilarity(tokens, channelTokens));
    if (score >= SIMILAR_FLOOR) scored.push({ channel, score, reason: "similar" });
  }
  return firstInOrder(scored, SIMILAR_LIMIT, byScoreThenName(index.keyOf));
}

function matchStatus(candidates) {
  const [best, second] = candidates;
  if (!best) return "unmatched";
  if (best.score === EXACT_SCORE && second?.score !== EXACT_SCORE) return "matched";
  if (best.score >= SUGGEST_FLOOR && (!second || best.score - second.score >= SUGGEST_LEAD)) return "suggested";
  return "ambiguous";
}

// The picon's name and its proposed name are tried: exact stems, then name variants, then shared words.
export function suggestPiconMatch(picon, index) {
  const names = picon.proposedName ? [picon.name, picon.proposedName] : [picon.name];
  let found = exactChannels(names, index);
  if (!found.length) found = variantChannels(names, index);
  if (!found.length) found = similarChannels(names, index);
  const seen = new Set();
  const candidates = found.filter(({ channel }) => !seen.has(channel) && seen.add(channel)).sort(byScoreThenName(index.keyOf));
  const status = matchStatus(candidates);
  const matchedChannel = status === "matched" || status === "suggested" ? candidates[0].channel : null;
  return {
    candidates,
    status,
    score: candidates[0]?.score ?? 0,
    matchedChannel,
    proposedName: picon.proposedName || cleanPiconName(matchedChannel ? matchedChannel.name : picon.name, picon.ext),
  };
}

// Candidates, status and score anew; a channel the user chose stays, and so does the proposed name.
export function rematchPiconWith(picon, index) {
  const { candidates, status, score, matchedChannel } = suggestPiconMatch(picon, index);
  Object.assign(picon, { candidates, status, score });
  if (!picon.manualMatch) picon.matchedChannel = matchedChannel;
}
