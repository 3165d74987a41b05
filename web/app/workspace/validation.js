// Whether the open lists can be written: errors block saving and exporting, warnings never do.
import { state } from "./state.js";
import { attr, int, numberValue } from "./helpers.js";
import { readRaw } from "./raw_store.js";
import { projectFormat } from "./formats.js";
import { currentProject } from "./documents.js";
import { transponderIndex } from "./transponder_index.js";
import { currentModels } from "./model_updates.js";
import {
  firstSection,
  isBlank,
  readsAsPosition,
  satelliteNodes,
  transponderNodes,
} from "./list_nodes.js";
import { favoriteGroupNodes } from "./favorite_groups.js";

// A receiver placeholder row: the source row itself had no frequency or symbol rate.
function isPlaceholderTp(tp, fields) {
  const row = readRaw(tp);
  if (Object.keys(row).length === 0) return false;
  return !(numberValue(row[fields.freq], 0) > 0) || !(numberValue(row[fields.symbolrate], 0) > 0);
}

// Messages are {id, params}, worded by the page; each is kept once, in the order first produced.
class MessageList {
  constructor() {
    this.items = [];
    this.seen = new Set();
  }

  add(id, params = {}) {
    const key = JSON.stringify([id, params]);
    if (this.seen.has(key)) return;
    this.seen.add(key);
    this.items.push({ id, params });
  }
}

function checkSections(errors, requirePair) {
  const main = state.channelDoc;
  if (!firstSection(main, "satellite")) errors.add("noSatelliteSection");
  if (!firstSection(main, "dvbs_video_list")) errors.add("noTvSection");
  if (!firstSection(main, "dvbs_radio_list")) errors.add("noRadioSection");
  if (requirePair && !state.embeddedFavorites && !state.favDoc) errors.add("favoritesRequired");
  if (state.favDoc) {
    if (!firstSection(state.favDoc, "fav_group")) errors.add("noFavoriteGroupSection");
    if (!firstSection(state.favDoc, "dvbs_video_list")) errors.add("noFavoriteTvSection");
  }
  if (projectFormat().needsSession && !state.adapterMeta?.token) {
    errors.add("sessionExpired");
  }
}

function checkSatellites(errors) {
  const format = projectFormat();
  const sats = satelliteNodes();
  if (sats.length === 0) errors.add("noSatellites");
  for (const sat of sats) {
    if (!readsAsPosition(attr(sat, "angle"))) {
      errors.add("invalidPosition", { name: attr(sat, "name", "Unnamed") });
    }
  }
  for (const sat of sats) {
    for (const tp of transponderNodes(sat)) {
      if (int(attr(tp, "freq")) > 0 && int(attr(tp, "symbolrate")) > 0) continue;
      if (format.placeholderTransponders && isPlaceholderTp(tp, format.rawFields)) continue;
      const where = attr(sat, "name", "satellite");
      errors.add("invalidTransponder", { where, freq: attr(tp, "freq", "0"), symbolrate: attr(tp, "symbolrate", "0") });
    }
  }
}

// Per channel model, whether its transponder was found among the transponders described by `among`: a
// model is made again whenever its record changes, so a validation after an edit looks up only the
// records the edit touched.
let lookedUp = { among: "", found: new WeakMap() };

function transponderFound(model, transponders) {
  let found = lookedUp.found.get(model);
  if (found === undefined) lookedUp.found.set(model, (found = Boolean(transponders.find(model.node))));
  return found;
}

function checkChannels(errors, warnings) {
  currentModels();
  const channels = [...state.tv, ...state.radio];
  const transponders = transponderIndex();
  const among = transponders.describe();
  if (among !== lookedUp.among) lookedUp = { among, found: new WeakMap() };
  for (const model of channels) {
    if (transponderFound(model, transponders)) continue;
    const node = model.node;
    const name = node.hasAttribute("name") ? attr(node, "name") : `Service ${attr(node, "service_id", "0")}`;
    errors.add("channelWithoutTp", { name });
  }
  for (const model of channels) {
    if (isBlank(model.name)) warnings.add("emptyServiceName", { sid: attr(model.node, "service_id", "0") });
  }
  if (channels.length === 0) warnings.add("noChannels");
}

function checkGroupCount(errors, warnings) {
  const count = favoriteGroupNodes(state.favDoc).length;
  const { groupLimit: limit, compatibilityLimit: compatibility, groupLimitHolder } = projectFormat();
  if (count > limit) {
    errors.add("tooManyGroups", { holder: groupLimitHolder, limit });
  } else if (count > compatibility) {
    warnings.add("manyGroups", { count, compatibility });
  }
}

// `checkContainer(project)` is the project format's check that the lists can be written in it (the
// commands' format table); it throws what stops them.
export function validateDocuments(checkContainer, { requirePair = false } = {}) {
  const errors = new MessageList();
  const warnings = new MessageList();
  if (!state.channelDoc?.documentElement) {
    errors.add("noWorkspace");
  } else {
    checkSections(errors, requirePair);
    checkSatellites(errors);
    checkChannels(errors, warnings);
    checkGroupCount(errors, warnings);
    try {
      checkContainer(currentProject());
    } catch (error) {
      errors.add("container", { message: error.message });
    }
  }
  return { ok: errors.items.length === 0, errors: errors.items, warnings: warnings.items };
}
