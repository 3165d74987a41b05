// The channel table's rows: the filters, the display sorts, a channel's satellite and its place in the
// receiver's list.
import { state } from "./state.js";
import { int, uid } from "./helpers.js";
import { isMarker } from "./markers.js";
import { nameRanks, naturalCompare } from "./natural_order.js";

const ORBITAL = /(\d+(?:\.\d+)?)\s*([EW])/;

// East positive, west negative; an angle without a position sorts last going west to east.
export function orbitalValue(angle) {
  const match = ORBITAL.exec(String(angle ?? "").toUpperCase());
  if (!match) return 9999;
  const value = Number(match[1]);
  return match[2] === "W" ? -value : value;
}

// Rows carry their name's rank in natural order.
const byName = (a, b) => a.name - b.name;

const satellitesByAngle = new WeakMap();

// Angle → the first satellite at that angle: a channel names its satellite by the angle's text. Made once
// for each list of satellite models, which is made again only when satellites change.
export function satelliteByAngle() {
  let map = satellitesByAngle.get(state.satellites);
  if (!map) {
    map = new Map();
    for (const sat of state.satellites) if (!map.has(sat.angle)) map.set(sat.angle, sat);
    satellitesByAngle.set(state.satellites, map);
  }
  return map;
}

// Each sort as the values it reads once per row (`key`, given the names' ranks) and how two rows compare
// on them; `unnamed` when names do not take part, so that they are not ranked; `moreNames` that are ranked
// with the channels' names.
const SORTS = {
  "marker-first": { key: (m) => (isMarker(m) ? 0 : 1), compare: (a, b) => a.key - b.key || byName(a, b) },
  "name-asc": { key: () => 0, compare: byName },
  "name-desc": { key: () => 0, compare: (a, b) => byName(b, a) },
  satellite: { key: (m) => orbitalValue(m.angle), compare: (a, b) => a.key - b.key || byName(a, b) },
  frequency: {
    unnamed: true,
    key: (m) => [int(m.freq), int(m.sid)],
    compare: (a, b) => a.key[0] - b.key[0] || naturalCompare(a.model.polar, b.model.polar) || a.key[1] - b.key[1],
  },
  sid: { key: (m) => int(m.sid), compare: (a, b) => a.key - b.key || byName(a, b) },
  lcn: { key: (m) => int(m.lcn), compare: (a, b) => a.key - b.key || byName(a, b) },
  // Channels on no satellite of the list last.
  "satellite-name": {
    moreNames: () => Array.from(satelliteByAngle().values(), (sat) => sat.name),
    key: (m, ranks) => {
      const sat = satelliteByAngle().get(m.angle);
      return sat ? ranks.get(sat.name) : Infinity;
    },
    compare: (a, b) => (a.key === b.key ? 0 : a.key - b.key) || byName(a, b),
  },
  "hd-first": { key: (m) => (m.hd ? 0 : 1), compare: (a, b) => a.key - b.key || byName(a, b) },
  "fta-first": { key: (m) => int(m.ca), compare: (a, b) => a.key - b.key || byName(a, b) },
  "fav-first": {
    key: (m) => -(state.favMembershipIndex.get(m.key)?.length ?? 0),
    compare: (a, b) => a.key - b.key || byName(a, b),
  },
};

// A sorted copy; "original" (or an unknown mode) keeps model order. Ties keep the input order.
export function sortChannels(list, mode) {
  const sort = SORTS[mode];
  if (!sort) return list.slice();
  const names = sort.unnamed ? null : list.map((model) => model.name);
  if (sort.moreNames) names.push(...sort.moreNames());
  const ranks = names && nameRanks(names);
  const rows = list.map((model) => ({ model, key: sort.key(model, ranks), name: ranks?.get(model.name) }));
  rows.sort(sort.compare);
  return rows.map((row) => row.model);
}

// What the free-text search looks in, in lower case; `country(model)` gives {code, name} (blank texts
// until countries are known). Made once per model and country function: a model is made anew whenever
// its record changes, and a keystroke then costs only the comparisons.
const searchTexts = new Map();

function searchText(model, country) {
  let texts = searchTexts.get(country);
  if (!texts) searchTexts.set(country, (texts = new WeakMap()));
  let text = texts.get(model);
  if (text === undefined) {
    const { code = "", name = "" } = country?.(model) ?? {};
    text = [model.name, code, name, model.sid, model.freq, model.sr, model.angle].join(" ").toLowerCase();
    texts.set(model, text);
  }
  return text;
}

// Makes the search texts of the models from `start` on while `more()` allows (asked every 256 models);
// answers the index it stopped at. Idle time spent here spares the first keystroke of a search.
export function prepareSearchTexts(models, country, start, more) {
  let i = start;
  while (i < models.length) {
    if (i % 256 === 0 && !more()) break;
    searchText(models[i++], country);
  }
  return i;
}

// The rows of one type that pass the satellite, transponder and text filters, in display order.
// `sat` and `tp` are models' unique ids or "all"; a filter naming nothing that exists acts as "all".
export function filterChannels({ type = "tv", sat = "all", tp = "all", search = "", sort = "original", country } = {}) {
  const satellite = sat === "all" ? null : state.satellites.find((s) => s.uid === sat) ?? null;
  const transponder = satellite && tp !== "all" ? satellite.tps.find((node) => uid(node, "tp") === tp) : null;
  const needle = String(search ?? "").trim().toLowerCase();
  const tpValues = transponder && [transponder.getAttribute("freq"), transponder.getAttribute("symbolrate"), transponder.getAttribute("polar")];
  const rows = (type === "radio" ? state.radio : state.tv).filter(
    (model) =>
      (!satellite || model.angle === satellite.angle) &&
      (!tpValues || (model.freq === tpValues[0] && model.sr === tpValues[1] && model.polar === tpValues[2])) &&
      (!needle || searchText(model, country).includes(needle)),
  );
  return sortChannels(rows, sort);
}

// The channel's 1-based place among all children of its list element; 0 when it has none.
export function channelPhysicalPosition(model) {
  const parent = model.node.parentNode;
  if (!parent) return 0;
  const list = model.type === "radio" ? state.radio : state.tv;
  // The collection keeps its length between changes; counting the children would walk them all.
  if (parent.children.length === list.length && list[model.index] === model) return model.index + 1;
  return Array.prototype.indexOf.call(parent.children, model.node) + 1;
}
