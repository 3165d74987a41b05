// A list as plain data for comparing it with another: satellites, transponders, favourite groups and
// channels with their technical identity, place and memberships, read once from its documents.
import { attr, int } from "./helpers.js";
import { angleTextToNumber, normalizePolar } from "./xml.js";
import { favoriteGroupNodes, favoriteRecords, groupNumberOf, recordGroupNumber } from "./favorite_groups.js";
import { favoriteGroupsFromMask } from "./favorite_masks.js";
import { rawChannelKey } from "./channel_models.js";

const LISTS = [
  ["tv", "dvbs_video_list > channel"],
  ["radio", "dvbs_radio_list > channel"],
];

// Tenths of a degree east, so 19.2E and 19.2 e are one position; an unreadable angle keeps its text.
export function positionOf(angle) {
  try {
    return String(angleTextToNumber(angle));
  } catch {
    return String(angle ?? "").trim().toUpperCase();
  }
}

// Case, accents, blanks and punctuation do not tell names apart; "HD" and digits do.
export function comparisonName(name) {
  return String(name ?? "")
    .normalize("NFKD")
    .replace(/\p{M}+/gu, "")
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, "");
}

function satellitesOf(doc) {
  const satellites = [];
  const transponders = [];
  for (const node of doc.querySelectorAll("satellite > sat")) {
    const position = positionOf(attr(node, "angle"));
    satellites.push({ node, name: attr(node, "name"), angle: attr(node, "angle"), position });
    for (const tp of node.children) {
      if (tp.nodeName !== "TP") continue;
      const freq = int(attr(tp, "freq"));
      const sr = int(attr(tp, "symbolrate"));
      const polar = normalizePolar(attr(tp, "polar"));
      transponders.push({ node: tp, position, angle: attr(node, "angle"), freq, sr, polar, key: `${position}|${freq}|${polar}|${sr}` });
    }
  }
  return { satellites, transponders };
}

// Group numbers of each record key: from the favourites list when there is one, else from the masks.
function membershipsOf(channelDoc, favDoc) {
  const byKey = new Map();
  if (!favDoc) return null;
  for (const { node, type } of favoriteRecords(favDoc)) {
    const key = rawChannelKey(node, type);
    if (!byKey.has(key)) byKey.set(key, new Set());
    byKey.get(key).add(recordGroupNumber(node));
  }
  return byKey;
}

export function listSnapshot({ channelDoc, favDoc = null }) {
  const { satellites, transponders } = satellitesOf(channelDoc);
  // A list has few angles and many channels on each.
  const positions = new Map();
  const channelPosition = (angle) => {
    if (!positions.has(angle)) positions.set(angle, positionOf(angle));
    return positions.get(angle);
  };
  const groupDoc = favDoc ?? channelDoc;
  const groups = favoriteGroupNodes(groupDoc).map((node, position) => ({ node, name: attr(node, "favName"), number: groupNumberOf(node, position), position }));
  const groupName = new Map(groups.map((group) => [group.number, group.name]));
  const memberships = membershipsOf(channelDoc, favDoc);
  const channels = [];
  for (const [type, selector] of LISTS) {
    let position = 0;
    for (const node of channelDoc.querySelectorAll(selector)) {
      const angle = attr(node, "angel");
      const freq = int(attr(node, "freq"));
      const sr = int(attr(node, "symbolrate"));
      const polar = normalizePolar(attr(node, "polar"));
      const sid = int(attr(node, "service_id"));
      const numbers = memberships
        ? Array.from(memberships.get(rawChannelKey(node, type)) ?? [])
        : favoriteGroupsFromMask(attr(node, "fav", "0"), groups.length || undefined).map(Number);
      const name = attr(node, "name");
      channels.push({
        node,
        type,
        position: ++position,
        name,
        match: comparisonName(name),
        angle,
        freq,
        sr,
        polar,
        sid,
        locked: attr(node, "locked") === "1",
        groups: numbers.map((n) => groupName.get(n) ?? String(n)).sort(),
        technical: `${type}|${channelPosition(angle)}|${freq}|${polar}|${sr}|${sid}`,
      });
    }
  }
  return { satellites, transponders, groups, channels };
}
