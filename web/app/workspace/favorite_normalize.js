// Brings the pair back into its canonical form after any change to groups or favourites.
import { state } from "./state.js";
import { attr, int } from "./helpers.js";
import { ensureSection } from "./xml.js";
import { rebuildModels } from "./models.js";
import { currentModels } from "./model_updates.js";
import { favoriteGroupNodes, favoriteRecords, groupNumberOf, recordGroupNumber } from "./favorite_groups.js";
import { syncMainPrimaryFavoriteMarkers } from "./favorite_markers.js";

const NO_CHANGES = { renumbered: 0, duplicatesRemoved: 0, membershipChanges: 0, canonicalizedMain: 0, multiGroupMemberships: 0 };

function sortGroupsByNumber(section, groups) {
  const numbers = groups.map((group) => int(attr(group, "numble")));
  if (numbers.some((n) => n <= 0) || new Set(numbers).size !== numbers.length) return groups;
  if (numbers.every((n, i) => i === 0 || numbers[i - 1] < n)) return groups;
  const sorted = groups.map((group, i) => ({ group, n: numbers[i] })).sort((a, b) => a.n - b.n).map((e) => e.group);
  for (const group of sorted) section.appendChild(group);
  return sorted;
}

// Numbers 1 … n in document order; returns old number → new number, the first group with a number winning.
// A group numbered 0 or worse takes no records by number: "0" marks a record that is in no group.
function renumberGroups(groups) {
  const renumbering = new Map();
  groups.forEach((group, i) => {
    const old = groupNumberOf(group, i);
    if (old > 0 && !renumbering.has(old)) renumbering.set(old, i + 1);
    if (group.getAttribute("numble") !== String(i + 1)) group.setAttribute("numble", String(i + 1));
  });
  return renumbering;
}

// Left as it is when it already holds the same groups: an untouched section costs no undo record.
function copyGroupsToMainList(groups) {
  const doc = state.channelDoc;
  const section = ensureSection(doc, "fav_group", "satellite");
  const present = Array.from(section.children);
  const same = (copy, group) =>
    copy.nodeName === "fav" && copy.getAttributeNames().length === 2 && ["favName", "numble"].every((name) => copy.getAttribute(name) === attr(group, name));
  if (present.length === groups.length && present.every((copy, i) => same(copy, groups[i]))) return;
  const copies = doc.createDocumentFragment();
  for (const group of groups) {
    const copy = doc.createElement("fav");
    copy.setAttribute("favName", attr(group, "favName"));
    copy.setAttribute("numble", attr(group, "numble"));
    copies.appendChild(copy);
  }
  section.replaceChildren(copies);
}

// Records of one group together, groups in number order; a stable sort keeps each group's own order.
function groupRecords(list) {
  if (!list) return;
  const records = Array.from(list.children);
  const number = (node) => (node.hasAttribute("fav") ? int(node.getAttribute("fav")) : 9999);
  const keyed = records.map((node, i) => ({ node, n: number(node), i }));
  if (keyed.every((e, i) => i === 0 || keyed[i - 1].n <= e.n)) return;
  keyed.sort((a, b) => a.n - b.n || a.i - b.i);
  const ordered = list.ownerDocument.createDocumentFragment();
  for (const { node } of keyed) ordered.appendChild(node);
  list.replaceChildren(ordered);
}

export function normalizeFavoritePair({ rebuild = false } = {}) {
  if (!state.channelDoc || !state.favDoc) return { ...NO_CHANGES };
  const section = ensureSection(state.favDoc, "fav_group", "");
  let groups = favoriteGroupNodes(state.favDoc);
  if (!state.favoriteOrderEdited) groups = sortGroupsByNumber(section, groups);
  const renumbering = renumberGroups(groups);

  for (const { node } of favoriteRecords(state.favDoc)) {
    const renumbered = renumbering.get(recordGroupNumber(node));
    // Set only where it differs: an unchanged record then costs no undo record and no model update.
    if (renumbered !== undefined && node.getAttribute("fav") !== String(renumbered)) node.setAttribute("fav", String(renumbered));
  }
  copyGroupsToMainList(groups);
  groupRecords(state.favDoc.getElementsByTagName("dvbs_video_list")[0]);
  groupRecords(state.favDoc.getElementsByTagName("dvbs_radio_list")[0]);

  currentModels();
  const markers = syncMainPrimaryFavoriteMarkers();

  state.favoriteOrderEdited = false;
  if (rebuild) rebuildModels();
  return { renumbered: groups.length, duplicatesRemoved: 0, ...markers };
}
