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

// The group's records as models, TV first, each list in document order.
export function groupRecordModels(group) {
  currentModels();
  return state.favChannels.filter((model) => model.fav === group.number);
}

// A record without a technical identity (no frequency or no service id, as a marker made from nothing)
// can be told from another only by its name.
const hasIdentity = (model) => int(model.freq) !== 0 && int(model.sid) !== 0;

// Finds, for a model, the first of the records that is the same favourite: of the same type and the same
// service (the identity key holds the type), or, where neither has an identity, the same name on the same
// satellite. Two indexes rather than a walk over the records per model.
function sameFavoriteFinder(records) {
  const byKey = new Map();
  const byName = new Map();
  const nameOf = (model) => `${model.type}|${model.angle}|${normalizeFavoriteName(model.name)}`;
  records.forEach((record, i) => {
    if (!byKey.has(record.key)) byKey.set(record.key, i);
    if (hasIdentity(record)) return;
    const name = nameOf(record);
    if (!byName.has(name)) byName.set(name, i);
  });
  const byNameOf = (model) => (hasIdentity(model) ? undefined : byName.get(nameOf(model)));
  return (model) => records[Math.min(byKey.get(model.key) ?? Infinity, byNameOf(model) ?? Infinity)];
}

// The models that are already in the group as the same favourite (records in `excluding` not counted).
export function existingFavoriteConflicts(models, group, excluding = new Set()) {
  const present = sameFavoriteFinder(groupRecordModels(group).filter((record) => !excluding.has(record.node)));
  return models.filter((model) => present(model));
}

// The group's records (not one of `except`) that are the same favourite as one of the models, each once:
// two models may find the same record.
export function existingFavoriteRecords(models, group, except = new Set()) {
  const record = sameFavoriteFinder(groupRecordModels(group).filter((record) => !except.has(record.node)));
  return [...new Set(models.map(record).filter(Boolean))];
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

// Right after the group's last record of that type (not counting the nodes themselves), or at the list's
// end; the nodes keep their order.
export function appendToGroup(nodes, type, number) {
  if (!nodes.length) return;
  const list = favParentForType(type);
  const moving = new Set(nodes);
  let last = list.lastElementChild;
  while (last && (moving.has(last) || last.getAttribute("fav") !== String(number))) last = last.previousElementSibling;
  const block = list.ownerDocument.createDocumentFragment();
  for (const node of nodes) block.appendChild(node);
  if (last) last.after(block);
  else list.appendChild(block);
}

// Per type, in order, as one block at the group's end.
function appendByType(entries, number) {
  for (const type of ["tv", "radio"]) {
    appendToGroup(entries.filter((entry) => entry.type === type).map((entry) => entry.node), type, number);
  }
}

// Copies of the main records go to the group's end, or those of its list before `before` (a record of the
// group); with `moveExisting`, each conflict's present record goes to the end after them. Answers how
// many were moved.
export function addToGroup(models, conflicts, group, moveExisting, before = null) {
  const conflicting = new Set(conflicts);
  const existing = moveExisting ? existingFavoriteRecords(conflicts, group) : [];
  const copies = models
    .filter((model) => !conflicting.has(model))
    .map((model) => {
      const copy = state.favDoc.importNode(model.node, true);
      copy.setAttribute("fav", group.number);
      return { node: copy, type: model.type };
    });
  appendByType(copies, group.number);
  for (const { node } of copies) if (node.parentNode === before?.parentNode) before.before(node);
  appendByType(existing, group.number);
  normalizeFavoritePair();
  return existing.length;
}

// Records move to the group's end; with `merge`, a conflicting record is dropped and the group's own
// record of that favourite moves to the end instead. Answers how many were merged.
export function moveToGroup(models, conflicts, group, merge) {
  const conflicting = new Set(conflicts);
  const existing = merge ? existingFavoriteRecords(conflicts, group, new Set(models.map((model) => model.node))) : [];
  const moving = models.filter((model) => !conflicting.has(model));
  for (const model of moving) model.node.setAttribute("fav", group.number);
  appendByType(moving, group.number);
  appendByType(existing, group.number);
  if (merge) for (const model of conflicts) model.node.remove();
  normalizeFavoritePair();
  return merge ? conflicts.length : 0;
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

