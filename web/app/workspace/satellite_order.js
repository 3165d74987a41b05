// What the Satellites and Transponders views list: satellites searched and sorted, a satellite's
// transponders searched, their channel counts and duplicate marks.
import { state } from "./state.js";
import { naturalCompare } from "./natural_order.js";
import { orbitalValue } from "./channel_order.js";
import { transponderDuplicateKey } from "./list_nodes.js";

// Angle → TV and radio channels on it.
export function channelsByAngle() {
  const counts = new Map();
  for (const model of state.tv) counts.set(model.angle, (counts.get(model.angle) ?? 0) + 1);
  for (const model of state.radio) counts.set(model.angle, (counts.get(model.angle) ?? 0) + 1);
  return counts;
}

export function filteredSatellites(search = "", sort = "original") {
  const needle = String(search).trim().toLowerCase();
  const shown = state.satellites.filter((sat) => `${sat.name} ${sat.angle}`.toLowerCase().includes(needle));
  const counts = sort === "channels-desc" ? channelsByAngle() : null;
  const by = {
    "name-asc": (a, b) => naturalCompare(a.name, b.name),
    "name-desc": (a, b) => naturalCompare(b.name, a.name),
    "orbital-ew": (a, b) => orbitalValue(a.angle) - orbitalValue(b.angle),
    "orbital-we": (a, b) => orbitalValue(b.angle) - orbitalValue(a.angle),
    "selected-first": (a, b) => Number(b.selected) - Number(a.selected) || a.index - b.index,
    "channels-desc": (a, b) => (counts.get(b.angle) ?? 0) - (counts.get(a.angle) ?? 0) || a.index - b.index,
  }[sort];
  return by ? shown.sort(by) : shown;
}


// A satellite's transponders whose tuning holds the search text, each with its channel counts and
// whether another transponder of the satellite has the same tuning.
export function filteredTps(sat, search = "") {
  if (!sat) return [];
  const needle = String(search).trim().toLowerCase();
  const seen = new Map();
  for (const tp of sat.tps) seen.set(transponderDuplicateKey(tp), (seen.get(transponderDuplicateKey(tp)) ?? 0) + 1);
  const onTp = new Map();
  const count = (list, field) => {
    for (const model of list) {
      if (model.angle !== sat.angle) continue;
      const key = `${model.freq}|${model.sr}|${model.polar}`;
      const entry = onTp.get(key) ?? { tv: 0, radio: 0 };
      entry[field]++;
      onTp.set(key, entry);
    }
  };
  count(state.tv, "tv");
  count(state.radio, "radio");
  return sat.tps
    .filter((tp) => `${tp.getAttribute("freq")} ${tp.getAttribute("symbolrate")} ${tp.getAttribute("polar")}`.toLowerCase().includes(needle))
    .map((tp) => ({ tp, ...(onTp.get(transponderDuplicateKey(tp)) ?? { tv: 0, radio: 0 }), duplicate: seen.get(transponderDuplicateKey(tp)) > 1 }));
}
