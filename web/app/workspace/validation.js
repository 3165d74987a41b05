// Whether the open lists can be written: errors block saving and exporting, warnings never do.
import { state } from "./state.js";
import { attr, int, numberValue } from "./helpers.js";
import { parseXml, serialize } from "./xml.js";
import { readRaw } from "./raw_store.js";
import { favoriteCompatibilityLimit, favoriteGroupLimit } from "./favorites.js";
import { domTransponders, locateChannelTp } from "./transponder_links.js";
import {
  channelNodes,
  favoriteGroupNodes,
  firstSection,
  isBlank,
  readsAsPosition,
  satelliteNodes,
  transponderNodes,
} from "./list_nodes.js";

function writeAndReadBack(doc, label) {
  if (doc) parseXml(serialize(doc), label);
}

function checkGeneratedXml() {
  writeAndReadBack(state.channelDoc, "Generated channel XML");
  writeAndReadBack(state.favDoc, "Generated favorites XML");
}

const containerChecks = new Map([
  ["none", checkGeneratedXml],
  ["velmora-xml", checkGeneratedXml],
]);

// Each converted format adds its own export check when its module loads.
export function registerContainerCheck(format, check) {
  containerChecks.set(format, check);
}

// A receiver placeholder row: the NSVC source row itself had no frequency or symbol rate.
function isNsvcPlaceholderTp(tp) {
  if (state.format !== "nsvc-sqlite") return false;
  const row = readRaw(tp);
  if (Object.keys(row).length === 0) return false;
  return !(numberValue(row.frequency, 0) > 0) || !(numberValue(row.symbol_rate, 0) > 0);
}

// Messages are kept once each, in the order first produced.
class MessageList {
  constructor() {
    this.items = [];
    this.seen = new Set();
  }

  add(message) {
    if (this.seen.has(message)) return;
    this.seen.add(message);
    this.items.push(message);
  }
}

function checkSections(errors, requirePair) {
  const main = state.channelDoc;
  if (!firstSection(main, "satellite")) errors.add("Satellite section is missing.");
  if (!firstSection(main, "dvbs_video_list")) errors.add("TV service section is missing.");
  if (!firstSection(main, "dvbs_radio_list")) errors.add("Radio service section is missing.");
  if (requirePair && !state.embeddedFavorites && !state.favDoc) errors.add("Favorites XML is required for pair export.");
  if (state.favDoc) {
    if (!firstSection(state.favDoc, "fav_group")) errors.add("Favorites group section is missing.");
    if (!firstSection(state.favDoc, "dvbs_video_list")) errors.add("Favorites TV section is missing.");
  }
  if (state.format === "nsvc-sqlite" && !state.adapterMeta?.token) {
    errors.add("The NSVC editing session expired; reopen the original NSVC file.");
  }
}

function checkSatellites(errors) {
  const sats = satelliteNodes();
  if (sats.length === 0) errors.add("No satellites are available for export.");
  for (const sat of sats) {
    if (!readsAsPosition(attr(sat, "angle"))) {
      errors.add(`Satellite “${attr(sat, "name", "Unnamed")}” has an invalid orbital position.`);
    }
  }
  for (const sat of sats) {
    for (const tp of transponderNodes(sat)) {
      if (int(attr(tp, "freq")) > 0 && int(attr(tp, "symbolrate")) > 0) continue;
      if (isNsvcPlaceholderTp(tp)) continue;
      const where = attr(sat, "name", "satellite");
      errors.add(`Invalid transponder under ${where}: ${attr(tp, "freq", "0")} / ${attr(tp, "symbolrate", "0")}.`);
    }
  }
}

function checkChannels(errors, warnings, channels) {
  const entries = domTransponders();
  for (const node of channels) {
    if (locateChannelTp(node, entries)) continue;
    const name = node.hasAttribute("name") ? attr(node, "name") : `Service ${attr(node, "service_id", "0")}`;
    errors.add(`Channel “${name}” is not connected to a transponder.`);
  }
  for (const node of channels) {
    if (isBlank(attr(node, "name"))) warnings.add(`Service ${attr(node, "service_id", "0")} has an empty name.`);
  }
  if (channels.length === 0) warnings.add("No channels were found.");
}

function checkGroupCount(errors, warnings) {
  const count = favoriteGroupNodes(state.favDoc).length;
  const limit = favoriteGroupLimit();
  const compatibility = favoriteCompatibilityLimit();
  if (count > limit) {
    const container = state.format === "nsvc-sqlite" ? "NSVC" : "This export container";
    errors.add(`${container} cannot safely represent more than ${limit} favorite groups.`);
  } else if (count > compatibility) {
    warnings.add(
      `${count} favorite groups will be exported. Some older receivers may display only the first ${compatibility}, but Orvanta will not block the export.`,
    );
  }
}

export function validateDocuments({ requirePair = false } = {}) {
  const errors = new MessageList();
  const warnings = new MessageList();
  if (!state.channelDoc?.documentElement) {
    errors.add("The channel-list workspace is missing.");
  } else {
    checkSections(errors, requirePair);
    checkSatellites(errors);
    checkChannels(errors, warnings, channelNodes());
    checkGroupCount(errors, warnings);
    try {
      containerChecks.get(state.format)?.();
    } catch (error) {
      errors.add(error.message);
    }
  }
  return { ok: errors.items.length === 0, errors: errors.items, warnings: warnings.items };
}
