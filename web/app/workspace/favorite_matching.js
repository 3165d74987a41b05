// From a favourites record to the main-list record it stands for: exactly by identity key, or loosely for repair.
import { state } from "./state.js";
import { attr } from "./helpers.js";
import { rawChannelKey } from "./channel_models.js";

export function normalizeFavoriteName(text) {
  return String(text ?? "").trim().toLocaleLowerCase().replace(/\s+/g, " ");
}

// Among main models of one service, the one whose `lcn` and `default_id` best match the favourites record.
export function modelMatchingFavorite(models, favoriteNode) {
  if (models.length === 1) return models[0];
  const lcn = attr(favoriteNode, "lcn");
  const defaultId = attr(favoriteNode, "default_id");
  const has = (model, name, value) => attr(model.node, name) === value;
  return (
    models.find((m) => has(m, "lcn", lcn) && has(m, "default_id", defaultId)) ??
    models.find((m) => has(m, "default_id", defaultId)) ??
    models.find((m) => has(m, "lcn", lcn)) ??
    models[0]
  );
}

// What makes two favourites records one membership. Copies of database services carry their service's
// key: two services that share an identity are both members, the same service twice in a group is a repeat.
export function favoriteOccurrence(group, key, node) {
  return `${group}|${key}|${attr(node, "orv_nsvc_key")}`;
}

function favoriteRecordType(node) {
  return node.parentNode?.nodeName === "dvbs_radio_list" ? "radio" : "tv";
}

// Looked up in the duplicate index, which must be current.
export function preferredMainModelForFavoriteNode(node, keyOf = rawChannelKey) {
  const candidates = state.mainModelsByKey.get(keyOf(node, favoriteRecordType(node)));
  return candidates?.length ? modelMatchingFavorite(candidates, node) : null;
}

const RELAXED_KEYS = {
  a: (sid, angle, freq) => `a|${sid}|${angle}|${freq}`,
  b: (sid, angle, name) => `b|${sid}|${angle}|${name}`,
  c: (sid, freq) => `c|${sid}|${freq}`,
  d: (name, angle) => `d|${name}|${angle}`,
};

// One map per type from looser keys to the first main model that has them; built once per repair run.
export function buildRelaxedFavoriteIndex() {
  const index = { tv: new Map(), radio: new Map() };
  const register = (map, key, model) => {
    if (!map.has(key)) map.set(key, model);
  };
  for (const model of state.tv.concat(state.radio)) {
    const map = index[model.type];
    const name = normalizeFavoriteName(model.name);
    register(map, RELAXED_KEYS.a(model.sid, model.angle, model.freq), model);
    register(map, RELAXED_KEYS.b(model.sid, model.angle, name), model);
    register(map, RELAXED_KEYS.c(model.sid, model.freq), model);
    register(map, RELAXED_KEYS.d(name, model.angle), model);
  }
  return index;
}

export function relaxedMainModelForFavorite(node, type, index) {
  const exact = preferredMainModelForFavoriteNode(node);
  if (exact) return exact;
  const map = index[type];
  const sid = attr(node, "service_id");
  const angle = attr(node, "angel");
  const freq = attr(node, "freq");
  const name = normalizeFavoriteName(attr(node, "name"));
  return (
    map.get(RELAXED_KEYS.a(sid, angle, freq)) ??
    map.get(RELAXED_KEYS.b(sid, angle, name)) ??
    map.get(RELAXED_KEYS.c(sid, freq)) ??
    (name ? map.get(RELAXED_KEYS.d(name, angle)) : undefined) ??
    null
  );
}
