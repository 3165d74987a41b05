// Models built from the documents: satellites, channel records, favourite groups, and the indexes by
// identity key. Each channel element keeps its model, so an update can reuse the ones it did not touch.
import { attr, int, uid } from "./helpers.js";

// The identity key: the type and twelve attribute texts; a default applies only when the attribute is absent.
// Joined rather than templated: a flat string hashes much faster as a map key.
function composeKey(...parts) {
  return parts.join("|");
}

export function rawChannelKey(node, type) {
  return composeKey(
    type,
    attr(node, "signal_type", "satellite"),
    attr(node, "angel"),
    attr(node, "tuner_id", "0"),
    attr(node, "freq"),
    attr(node, "symbolrate"),
    attr(node, "polar"),
    attr(node, "network_id"),
    attr(node, "stream_id"),
    attr(node, "service_id"),
    attr(node, "isi", "0"),
    attr(node, "plp_id", "0"),
    attr(node, "t2mipid", "0"),
  );
}

export function channelKey(model) {
  return rawChannelKey(model.node, model.type);
}

function childElements(node, tag) {
  return Array.from(node.children).filter((child) => child.nodeName === tag);
}

// A channel record as the views see it. `key` is its identity key when the model was made; a model
// is made again whenever its element changes, so the fields the lists rarely show are read from the
// element when asked for. The uid is made on first use, since most rows are never drawn.
class ChannelModel {
  constructor(node, index, type) {
    this.node = node;
    this.index = index;
    this.type = type;
    this.name = node.getAttribute("name") ?? "";
    this.angle = node.getAttribute("angel") ?? "";
    this.freq = node.getAttribute("freq") ?? "";
    this.sr = node.getAttribute("symbolrate") ?? "";
    this.polar = node.getAttribute("polar") ?? "";
    this.fav = node.getAttribute("fav") ?? "";
    this.sid = node.getAttribute("service_id") ?? "";
    this.network = node.getAttribute("network_id") ?? "";
    this.stream = node.getAttribute("stream_id") ?? "";
    // Counted for the summary after every change.
    this.hd = node.getAttribute("HD") === "1";
    this.parent = node.parentNode;
    this.key = composeKey(
      type,
      node.getAttribute("signal_type") ?? "satellite",
      this.angle,
      node.getAttribute("tuner_id") ?? "0",
      this.freq,
      this.sr,
      this.polar,
      this.network,
      this.stream,
      this.sid,
      node.getAttribute("isi") ?? "0",
      node.getAttribute("plp_id") ?? "0",
      node.getAttribute("t2mipid") ?? "0",
    );
  }

  get locked() {
    return this.node.getAttribute("locked") === "1";
  }

  get ca() {
    return this.node.getAttribute("ca_type") ?? "";
  }

  get audio() {
    return this.node.getAttribute("audio") ?? "";
  }

  get audioLang() {
    return this.node.getAttribute("audio_lang") ?? "";
  }

  get video() {
    return this.node.getAttribute("video") ?? "";
  }

  get provider() {
    return this.node.getAttribute("provider") ?? "";
  }

  get lcn() {
    return this.node.getAttribute("lcn") ?? "";
  }

  get uid() {
    return uid(this.node, this.type);
  }
}

// The model the workspace's lists hold for an element.
const listedModels = new WeakMap();

export function listedModel(node) {
  return listedModels.get(node);
}

// The models of one list of a document. `fresh(node)` says whether an element changed since its listed
// model was made; unchanged elements still in the same list keep their model, with its new position.
export function listModels(doc, selector, type, fresh = () => true) {
  const nodes = doc.querySelectorAll(selector);
  const models = new Array(nodes.length);
  for (let i = 0; i < nodes.length; i++) {
    const node = nodes[i];
    let model = fresh(node) ? undefined : listedModels.get(node);
    if (model && model.type === type && model.parent === node.parentNode) model.index = i;
    else listedModels.set(node, (model = new ChannelModel(node, i, type)));
    models[i] = model;
  }
  return models;
}

// A changed element's model, made again at its place in the list.
export function remakeModel(model) {
  const made = new ChannelModel(model.node, model.index, model.type);
  listedModels.set(model.node, made);
  return made;
}

export function makeSatellites(doc) {
  const sats = Array.from(doc.getElementsByTagName("sat")).filter((n) => n.parentNode?.nodeName === "satellite");
  return sats.map((node, index) => {
    const tps = childElements(node, "TP");
    for (const tp of tps) uid(tp, "tp");
    return {
      node,
      uid: uid(node, "sat"),
      index,
      name: attr(node, "name"),
      angle: attr(node, "angle"),
      lnb: attr(node, "LNB"),
      lnb2: attr(node, "LNB2"),
      diseqc: attr(node, "DiSeqc"),
      selected: attr(node, "selected") === "1",
      tps,
    };
  });
}

export function makeFavGroups(doc) {
  const groups = Array.from(doc.querySelectorAll("fav_group > fav"));
  return groups.map((node, index) => ({
    node,
    uid: uid(node, "fg"),
    index,
    name: attr(node, "favName"),
    number: attr(node, "numble"),
  }));
}

// Identity key → the models with that key, in list order.
export function indexByKey(models) {
  const index = new Map();
  for (const model of models) {
    const list = index.get(model.key);
    if (list) list.push(model);
    else index.set(model.key, [model]);
  }
  return index;
}

// A group number's place among the groups: its first group, or after all of them when it names none.
export function groupRank(favGroups) {
  const position = new Map();
  favGroups.forEach((group, i) => {
    const number = int(group.number);
    if (!position.has(number)) position.set(number, i);
  });
  return (number) => position.get(number) ?? favGroups.length;
}

// The distinct group numbers of one key's favourite records, in group order; numbers that name no
// group last, as first met.
export function groupNumbers(models, rank) {
  const numbers = [];
  for (const model of models) {
    const number = int(model.fav);
    if (!numbers.includes(number)) numbers.push(number);
  }
  if (numbers.length > 1) numbers.sort((a, b) => rank(a) - rank(b));
  return numbers;
}

// Identity key → group numbers, from the favourite records indexed by key.
export function buildMembershipIndex(favByKey, favGroups) {
  const rank = groupRank(favGroups);
  const index = new Map();
  for (const [key, models] of favByKey) index.set(key, groupNumbers(models, rank));
  return index;
}
