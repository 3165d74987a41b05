// Which transponder a channel record belongs to, and attaching a record to one.
import { state } from "./state.js";
import { attr } from "./helpers.js";
import { normalizePolar } from "./xml.js";
import { satelliteNodes, transponderNodes } from "./list_nodes.js";

// Every transponder of the main list with its satellite, in document order.
export function domTransponders() {
  const entries = [];
  for (const sat of satelliteNodes()) for (const tp of transponderNodes(sat)) entries.push({ tp, sat });
  return entries;
}

export function domSatelliteByAngle(angle) {
  return satelliteNodes().find((sat) => attr(sat, "angle") === angle) ?? null;
}

// A row id or file index of 0 or more; anything else (the "-1" of elements made here included) links nothing.
function linkNumber(text) {
  const n = Number.parseInt(text, 10);
  return Number.isInteger(n) && n >= 0 ? n : null;
}

function tuningKey(angle, freq, symbolrate, polar) {
  return `${angle}|${freq}|${symbolrate}|${normalizePolar(polar)}`;
}

function addFirst(map, key, entry) {
  if (key !== null && !map.has(key)) map.set(key, entry);
}

// Lookups by map, built once per entry list; entries pushed later (repair adds some) are indexed on the next lookup.
const lookups = new WeakMap();

function lookupFor(entries) {
  let lookup = lookups.get(entries);
  if (!lookup) {
    lookup = { indexed: 0, byNsvcId: new Map(), byFileIndex: new Map(), byTuning: new Map() };
    lookups.set(entries, lookup);
  }
  for (; lookup.indexed < entries.length; lookup.indexed++) {
    const entry = entries[lookup.indexed];
    const { tp, sat } = entry;
    addFirst(lookup.byNsvcId, linkNumber(attr(tp, "orv_nsvc_id")), entry);
    addFirst(lookup.byFileIndex, linkNumber(attr(tp, "orv_index")), entry);
    addFirst(
      lookup.byTuning,
      tuningKey(attr(sat, "angle"), attr(tp, "freq"), attr(tp, "symbolrate"), attr(tp, "polar")),
      entry,
    );
  }
  return lookup;
}

// Converted lists keep a channel on the transponder it was read with, even after its own values were edited.
export function locateChannelTp(node, entries = domTransponders()) {
  const lookup = lookupFor(entries);
  let linked = null;
  if (state.format === "nsvc-sqlite") linked = lookup.byNsvcId.get(linkNumber(attr(node, "orv_nsvc_tp_id")));
  else if (state.format === "chl-json-stream") linked = lookup.byFileIndex.get(linkNumber(attr(node, "orv_tp_index")));
  if (linked) return linked;
  const key = tuningKey(attr(node, "angel"), attr(node, "freq"), attr(node, "symbolrate"), attr(node, "polar"));
  return lookup.byTuning.get(key) ?? null;
}

// Returns whether the record changed.
export function syncChannelToTp(node, tp, sat) {
  const values = [
    ["angel", attr(sat, "angle")],
    ["lnb1", attr(sat, "LNB", "9750")],
    ["lnb2", attr(sat, "LNB2", "10600")],
    ["freq", attr(tp, "freq")],
    ["symbolrate", attr(tp, "symbolrate")],
    ["polar", normalizePolar(attr(tp, "polar"))],
  ];
  if (state.format === "nsvc-sqlite" && tp.hasAttribute("orv_nsvc_id")) values.push(["orv_nsvc_tp_id", attr(tp, "orv_nsvc_id")]);
  if (state.format === "chl-json-stream" && tp.hasAttribute("orv_index")) values.push(["orv_tp_index", attr(tp, "orv_index")]);
  let changed = false;
  for (const [name, value] of values) {
    if (node.getAttribute(name) === value) continue;
    node.setAttribute(name, value);
    changed = true;
  }
  return changed;
}
