// Changes to the favourite groups and their records, in the favourites list's editing form (a record's
// `fav` names its one group). Each ends by normalising the pair; the command that calls it opens the undo
// step, marks the documents and brings the models up to date.
import { state } from "./state.js";
import { int } from "./helpers.js";
import { ensureSection } from "./xml.js";
import { currentModels } from "./model_updates.js";
import { favoriteGroupNodes } from "./favorite_groups.js";
import { normalizeFavoriteName } from "./favorite_matching.js";
import { normalizeFavoritePair } from "./favorite_normalize.js";

const LIST_TAGS = { tv: "dvbs_video_list", radio: "dvbs_radio_list" };

// The same favourite: same type, and the same service or the same name on the same satellite.
export function sameFavoriteIdentity(a, b) {
  if (a.type !== b.type) return false;
  if (a.key === b.key) return true;
  return normalizeFavoriteName(a.name) === normalizeFavoriteName(b.name) && a.angle === b.angle;
}

// The group's records as models, TV first, each list in document order.
export function groupRecordModels(group) {
  currentModels();
  return state.favChannels.filter((model) => model.fav === group.number);
}

// The models that are already in the group as the same favourite (records in `excluding` not counted).
export function existingFavoriteConflicts(models, group, excluding = new Set()) {
  const present = groupRecordModels(group).filter((record) => !excluding.has(record.node));
  return models.filter((model) => present.some((record) => sameFavoriteIdentity(model, record)));
}

// The favourites list of a type, made at the end of the root when missing.
export function favParentForType(type) {
  return ensureSection(state.favDoc, LIST_TAGS[type] ?? LIST_TAGS.tv, "");
}

// The nodes, in the given order, before the first record of a later group (or at the list's end).
export function placeFavoriteGroupNodes(list, number, nodes) {
  const n = int(number);
  const after = Array.from(list.children).find((node) => int(node.getAttribute("fav")) > n) ?? null;
  const block = list.ownerDocument.createDocumentFragment();
  for (const node of nodes) block.appendChild(node);
  list.insertBefore(block, after);
}

// Right after the group's last record of that type, or at the list's end.
export function insertFavoriteAtGroupEnd(node, type, number) {
  const list = favParentForType(type);
  const last = Array.from(list.children).findLast((child) => child !== node && child.getAttribute("fav") === String(number));
  if (last) last.after(node);
  else list.appendChild(node);
}

// The first record of the group (other than `node`) that is the same favourite as the model, moved to the group's end.
function moveExistingToEnd(model, group, except = null) {
  const existing = groupRecordModels(group).find((record) => record.node !== except && sameFavoriteIdentity(model, record));
  if (existing) insertFavoriteAtGroupEnd(existing.node, existing.type, group.number);
  return existing;
}

// Copies of the main records go to the group's end; with `moveExisting`, each conflict's present record
// goes to the end too. Answers how many were moved.
export function addToGroup(models, conflicts, group, moveExisting) {
  const conflicting = new Set(conflicts);
  for (const model of models) {
    if (conflicting.has(model)) continue;
    const copy = state.favDoc.importNode(model.node, true);
    copy.setAttribute("fav", group.number);
    insertFavoriteAtGroupEnd(copy, model.type, group.number);
  }
  const moved = moveExisting ? conflicts.filter((model) => moveExistingToEnd(model, group)).length : 0;
  normalizeFavoritePair();
  return moved;
}

// Records move to the group's end; with `merge`, a conflicting record is dropped and the group's own
// record of that favourite moves to the end instead. Answers how many were merged.
export function moveToGroup(models, conflicts, group, merge) {
  const conflicting = new Set(conflicts);
  let merged = 0;
  for (const model of models) {
    if (!conflicting.has(model)) {
      model.node.setAttribute("fav", group.number);
      insertFavoriteAtGroupEnd(model.node, model.type, group.number);
    } else if (merge) {
      moveExistingToEnd(model, group, model.node);
      model.node.remove();
      merged++;
    }
  }
  normalizeFavoritePair();
  return merged;
}

// The group's records of one list in the given order.
export function orderGroupRecords(group, type, models) {
  placeFavoriteGroupNodes(favParentForType(type), group.number, models.map((model) => model.node));
  normalizeFavoritePair();
}

export function addGroup(name) {
  const section = ensureSection(state.favDoc, "fav_group", "");
  const number = favoriteGroupNodes(state.favDoc).length + 1;
  const node = state.favDoc.createElement("fav");
  node.setAttribute("favName", name(number));
  node.setAttribute("numble", String(number));
  section.appendChild(node);
  normalizeFavoritePair();
  return node;
}

export function renameGroup(group, name) {
  group.node.setAttribute("favName", name);
  normalizeFavoritePair();
}

// The group and its records; the later groups move up one number and their records follow.
export function deleteGroup(group) {
  for (const record of groupRecordModels(group)) record.node.remove();
  group.node.remove();
  normalizeFavoritePair();
}

export function removeRecords(nodes) {
  for (const node of nodes) node.remove();
  normalizeFavoritePair();
}

// The group elements in the given order, kept by hand from now on.
export function orderGroups(groups) {
  const section = ensureSection(state.favDoc, "fav_group", "");
  for (const group of groups) section.appendChild(group.node);
  state.favoriteOrderEdited = true;
  normalizeFavoritePair();
}

