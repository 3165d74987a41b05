// Changes to the main list's channel records. Each function changes the documents only; the command that
// calls it opens the undo step, marks the documents and brings the models up to date.
import { state } from "./state.js";
import { setAttributes } from "./helpers.js";
import { matchingFavChannels } from "./models.js";
import { currentModels } from "./model_updates.js";
import { normalizeFavoritePair } from "./favorite_normalize.js";
import { keepingPositionNumbers } from "./position_numbers.js";

// The attributes of a channel made from nothing, in the receiver's order.
const NEW_CHANNEL = [
  ["name", "New Channel"],
  ...["HD", "locked", "tuner_id", "service_id", "stream_id", "network_id", "track", "ca_type", "fav", "pmt", "pcr", "video", "audio", "audio_type"].map((n) => [n, "0"]),
  ["audio_lang", ""],
  ...["sub", "sub_page", "sub_auc"].map((n) => [n, "0"]),
  ["sub_lang", ""],
  ...["isi", "lcn", "video_type", "iks", "default_id", "t2mipid", "plp_id", "bisst2mipid", "bisscombpid"].map((n) => [n, "0"]),
  ["signal_type", "satellite"],
  ["angel", "0.0E"],
  ["lnb1", "9750"],
  ["lnb2", "10600"],
  ["freq", "00000"],
  ["symbolrate", "27500"],
  ["polar", "H"],
];

export function channelListParent(type) {
  return state.channelDoc?.getElementsByTagName(type === "radio" ? "dvbs_radio_list" : "dvbs_video_list")[0] ?? null;
}

const recordType = (node) => (node.parentNode?.nodeName.includes("radio") ? "radio" : "tv");

// Nodes in document order. Many children of one list are picked out in one walk over the list: each
// comparison of two siblings walks the siblings between them.
export function inDocumentOrder(nodes) {
  const given = Array.from(nodes);
  const parent = given[0]?.parentNode;
  if (given.length > 8 && given.every((node) => node.parentNode === parent)) {
    const wanted = new Set(given);
    const ordered = [];
    for (let child = parent.firstElementChild; child; child = child.nextElementSibling) if (wanted.has(child)) ordered.push(child);
    return ordered;
  }
  return given.sort((a, b) => (a === b ? 0 : a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1));
}

// The edited fields of one channel, written to it and to its favourite copies (collected before anything
// changes, since a new frequency changes the key that finds them). Answers how many copies there were.
export function editChannel(model, fields) {
  const copies = matchingFavChannels(model).map((fav) => fav.node);
  const old = { name: model.name, angel: model.angle, freq: model.freq, service_id: model.sid };
  const values = { name: fields.name, angel: fields.angle, freq: fields.freq, symbolrate: fields.sr, polar: fields.polar, service_id: fields.sid, HD: fields.hd };
  setAttributes(model.node, Object.entries(values));
  for (const copy of copies) {
    for (const name of ["name", "angel", "freq", "service_id"]) if (copy.getAttribute(name) === old[name]) copy.setAttribute(name, values[name]);
    setAttributes(copy, [["symbolrate", values.symbolrate], ["polar", values.polar], ["HD", values.HD]]);
  }
  normalizeFavoritePair();
  return copies.length;
}

// A new record at the end of its list: a copy of `template` named "… COPY", else a fresh channel on `angle`.
export function addChannel(list, { template = null, angle = "0.0E" } = {}) {
  let node;
  if (template) {
    node = template.cloneNode(true);
    node.setAttribute("name", `${template.getAttribute("name") ?? ""} COPY`);
  } else {
    node = state.channelDoc.createElement("channel");
    setAttributes(node, NEW_CHANNEL.map(([name, value]) => [name, name === "angel" ? angle : value]));
  }
  list.appendChild(node);
  return node;
}

// A copy right after each node; answers the copies.
export function copyChannels(nodes) {
  return inDocumentOrder(nodes).map((node) => {
    const copy = node.cloneNode(true);
    copy.setAttribute("name", `${node.getAttribute("name") ?? ""} COPY`);
    node.after(copy);
    return copy;
  });
}

const looseKey = (type, angle, freq, sid) => `${type}|${angle}|${freq}|${sid}`;

// Removes the records and every favourite record of the same type, angle, frequency and service id,
// unless a main record of the favourite's own service stays (a service can have two main records).
export function deleteChannels(nodes) {
  currentModels();
  const removed = new Set(nodes);
  const noted = new Set(Array.from(nodes, (node) => looseKey(recordType(node), node.getAttribute("angel") ?? "", node.getAttribute("freq") ?? "", node.getAttribute("service_id") ?? "")));
  const serviceStays = (fav) => (state.mainModelsByKey.get(fav.key) ?? []).some((model) => !removed.has(model.node));
  const favorites = state.favChannels.filter((fav) => noted.has(looseKey(fav.type, fav.angle, fav.freq, fav.sid)) && !serviceStays(fav));
  for (const node of nodes) node.remove();
  for (const fav of favorites) fav.node.remove();
  normalizeFavoritePair();
}

// The record and its favourite copies become a marker named `name`; each keeps its first own name.
// Answers how many copies there were.
export function makeMarker(model, name) {
  const copies = matchingFavChannels(model).map((fav) => fav.node);
  for (const node of [model.node, ...copies]) {
    if (!node.hasAttribute("orv_marker_original_name")) node.setAttribute("orv_marker_original_name", node.getAttribute("name") ?? "");
    node.setAttribute("orv_marker", "1");
    node.setAttribute("name", name);
  }
  return copies.length;
}

// All locked become unlocked; otherwise all become locked.
export function toggleLock(nodes) {
  const value = Array.from(nodes).every((node) => node.getAttribute("locked") === "1") ? "0" : "1";
  for (const node of nodes) node.setAttribute("locked", value);
  return value;
}

// Whether the nodes can move as one block beside `target`: all its siblings, and not the target itself.
export function movableBeside(nodes, target) {
  const parent = target?.parentNode;
  return Boolean(parent) && nodes.length > 0 && nodes.every((node) => node.parentNode === parent && node !== target);
}

// The nodes, in document order, right after the target when one of them stood before it, else right before
// it. In a main list every position keeps its channel number.
export function moveBeside(nodes, target) {
  const ordered = inDocumentOrder(nodes);
  const fromAbove = ordered.some((node) => node.compareDocumentPosition(target) & Node.DOCUMENT_POSITION_FOLLOWING);
  return keepingPositionNumbers(target.parentNode, () => {
    const block = target.ownerDocument.createDocumentFragment();
    for (const node of ordered) block.appendChild(node);
    if (fromAbove) target.after(block);
    else target.before(block);
    return ordered.length;
  });
}

// The nodes of one list, in document order, as a block starting at the 1-based position `target`
// among the list's children; the others keep their order, and every position its channel number.
export function moveToPosition(nodes, target) {
  const ordered = inDocumentOrder(nodes);
  const parent = ordered[0].parentNode;
  const moving = new Set(ordered);
  const others = Array.from(parent.children).filter((child) => !moving.has(child));
  const before = Math.max(0, Math.min(target - 1, others.length));
  keepingPositionNumbers(parent, () => {
    const block = parent.ownerDocument.createDocumentFragment();
    for (const node of ordered) block.appendChild(node);
    if (before < others.length) others[before].before(block);
    else parent.appendChild(block);
  });
  return ordered;
}

// The marker section holding a record: from the nearest marker at or above it to the next marker below,
// or the end of the list; null when no marker stands above it. `models` is its list in model order.
export function markerSection(model, models, isMarkerModel) {
  let start = model.index;
  while (start >= 0 && !isMarkerModel(models[start])) start--;
  if (start < 0) return null;
  let end = start + 1;
  while (end < models.length && !isMarkerModel(models[end])) end++;
  return models.slice(start, end).map((m) => m.node);
}

// The positions the rows hold among their list's children are filled again with the rows in the given
// order; every other child stays where it is, and every position keeps its channel number.
export function writeDisplayOrder(rows) {
  const parent = rows[0].node.parentNode;
  const moving = new Set(rows.map((row) => row.node));
  const children = Array.from(parent.children);
  let next = 0;
  const order = children.map((child) => (moving.has(child) ? rows[next++].node : child));
  keepingPositionNumbers(parent, () => {
    const block = parent.ownerDocument.createDocumentFragment();
    for (const node of order) block.appendChild(node);
    parent.appendChild(block);
  });
}
