// What the Favorites view lists: the groups in their display sort, the current group's records in its
// sort, and the main list's channels to pick from.
import { state } from "./state.js";
import { naturalCompare } from "./natural_order.js";
import { sortChannels } from "./channel_order.js";
import { groupRecordModels } from "./favorite_edits.js";

// Group number → how many records name it.
export function groupRecordCounts() {
  const counts = new Map();
  for (const model of state.favChannels) counts.set(model.fav, (counts.get(model.fav) ?? 0) + 1);
  return counts;
}

export function sortedFavoriteGroups(mode = "original") {
  const groups = state.favGroups.slice();
  if (mode === "name-asc") return groups.sort((a, b) => naturalCompare(a.name, b.name));
  const counts = groupRecordCounts();
  const count = (group) => counts.get(group.number) ?? 0;
  if (mode === "count-desc") return groups.sort((a, b) => count(b) - count(a) || a.index - b.index);
  if (mode === "empty-last") return groups.sort((a, b) => (count(a) ? 0 : 1) - (count(b) ? 0 : 1) || a.index - b.index);
  return groups;
}

// The current group's records in the chosen sort.
export function selectedFavCurrentModels(group, sort = "original") {
  if (!group) return [];
  const records = groupRecordModels(group);
  return sort === "original" ? records : sortChannels(records, sort);
}

// The main list's channels of a type, on a satellite (a uid, or "all"), whose name, country, frequency or
// SID holds the search text; by name.
export function availableFavModels({ type = "tv", sat = "all", search = "", country } = {}) {
  const satellite = sat === "all" ? null : state.satellites.find((s) => s.uid === sat) ?? null;
  const needle = String(search ?? "").trim().toLowerCase();
  const rows = (type === "radio" ? state.radio : state.tv).filter(
    (model) => (!satellite || model.angle === satellite.angle) && (!needle || favoriteSearchText(model, country).includes(needle)),
  );
  return sortChannels(rows, "name-asc");
}

function favoriteSearchText(model, country) {
  const { code = "", name = "" } = country?.(model) ?? {};
  return [model.name, code, name, model.freq, model.sid].join(" ").toLowerCase();
}
