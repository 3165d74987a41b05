// Brings the pair back into its canonical form after any change to groups or favourites.
import { state } from "./state.js";
import { attr, int } from "./helpers.js";
import { ensureSection } from "./xml.js";
import { rebuildModels } from "./models.js";
import { currentModels, takeChangedKeys } from "./model_updates.js";
import { favoriteGroupNodes, favoriteRecords, groupNumberOf, recordGroupNumber } from "./favorite_groups.js";
import { syncFavoriteMarkersOf, syncMainPrimaryFavoriteMarkers } from "./favorite_markers.js";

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

const listNumber = (node) => (node.hasAttribute("fav") ? int(node.getAttribute("fav")) : 9999);

// Records of one group together, groups in number order; a stable sort keeps each group's own order.
function groupRecords(list) {
  if (!list) return;
  const records = Array.from(list.children);
  const keyed = records.map((node, i) => ({ node, n: listNumber(node), i }));
  if (keyed.every((e, i) => i === 0 || keyed[i - 1].n <= e.n)) return;
  keyed.sort((a, b) => a.n - b.n || a.i - b.i);
  const ordered = list.ownerDocument.createDocumentFragment();
  for (const { node } of keyed) ordered.appendChild(node);
  list.replaceChildren(ordered);
}

// Whether a record stands in its group's run: a list in order stays so when every record that changed does.
function inOrder(node) {
  const n = listNumber(node);
  const before = node.previousElementSibling;
  const after = node.nextElementSibling;
  return (!before || listNumber(before) <= n) && (!after || n <= listNumber(after));
}

// Groups in number order (unless ordered by hand), numbered 1 … n, copied to the main list.
function normalizeGroups() {
  const section = ensureSection(state.favDoc, "fav_group", "");
  let groups = favoriteGroupNodes(state.favDoc);
  if (!state.favoriteOrderEdited) groups = sortGroupsByNumber(section, groups);
  const renumbering = renumberGroups(groups);
  copyGroupsToMainList(groups);
  state.favoriteOrderEdited = false;
  return { groups, renumbering };
}

// Set only where it differs: an unchanged record then costs no undo record and no model update.
function renumberRecord(node, renumbering) {
  const renumbered = renumbering.get(recordGroupNumber(node));
  if (renumbered !== undefined && node.getAttribute("fav") !== String(renumbered)) node.setAttribute("fav", String(renumbered));
}

const favoriteLists = () => ["dvbs_video_list", "dvbs_radio_list"].map((tag) => state.favDoc.getElementsByTagName(tag)[0]);

// Every record after the groups: renumbered, grouped, and the main records' markers in step.
function normalizeAllRecords(renumbering) {
  for (const { node } of favoriteRecords(state.favDoc)) renumberRecord(node, renumbering);
  for (const list of favoriteLists()) groupRecords(list);
  currentModels();
  return syncMainPrimaryFavoriteMarkers();
}

// The records of these services renumbered, grouped and their main records' markers in step: the same
// as a pass over every record when the records of every other service already are in form.
function normalizeRecordsOf(keys, renumbering) {
  const records = Array.from(keys, (key) => state.favModelsByKey.get(key) ?? []).flat();
  for (const { node } of records) renumberRecord(node, renumbering);
  if (records.some(({ node }) => node.parentNode && !inOrder(node))) for (const list of favoriteLists()) groupRecords(list);
  currentModels();
  const markers = syncFavoriteMarkersOf(keys);
  let multiGroupMemberships = 0;
  for (const numbers of state.favMembershipIndex.values()) if (numbers.length > 1) multiGroupMemberships++;
  return { ...markers, multiGroupMemberships };
}

// The pair brought into canonical form; answers what it changed. Every record is passed over after a
// change the models could not follow part by part or a change to the groups; otherwise the services
// whose records changed since the last pass, since every pass leaves the others in form.
export function normalizeFavoritePair({ rebuild = false } = {}) {
  if (!state.channelDoc || !state.favDoc) return { ...NO_CHANGES };
  const { groups, renumbering } = normalizeGroups();
  // Taken after the groups' own changes, which ask for a whole pass.
  const keys = takeChangedKeys();
  const markers = keys === null ? normalizeAllRecords(renumbering) : normalizeRecordsOf(keys, renumbering);
  if (rebuild) rebuildModels();
  return { renumbered: groups.length, duplicatesRemoved: 0, ...markers };
}

