// Which transponder a channel record belongs to: one index over the main list's transponders, built once
// per pass (repair, validation, export). A converted list keeps a channel on the transponder it was read
// with, by the link its format describes; otherwise, and when that one is gone, the first transponder with
// the channel's own position, frequency, symbol rate and polarisation is its transponder.
import { attr } from "./helpers.js";
import { normalizePolar } from "./xml.js";
import { satelliteNodes, transponderNodes } from "./list_nodes.js";
import { projectFormat } from "./formats.js";

// A row id or file index of 0 or more; anything else (the "-1" of elements made here included) links nothing.
function linkNumber(text) {
  const n = Number.parseInt(text, 10);
  return Number.isInteger(n) && n >= 0 ? n : null;
}

function tuningKey(angle, freq, symbolrate, polar) {
  return `${angle}|${freq}|${symbolrate}|${normalizePolar(polar)}`;
}

const channelTuning = (node) => tuningKey(attr(node, "angel"), attr(node, "freq"), attr(node, "symbolrate"), attr(node, "polar"));

export class TransponderIndex {
  constructor(link = projectFormat().tpLink) {
    this.link = link;
    this.entries = [];
    this.byLink = new Map();
    this.byTuning = new Map();
  }

  // Entries are {tp, sat} and whatever a caller keeps beside them; the first of equal keys wins.
  add(entry) {
    entry.tuning = tuningKey(attr(entry.sat, "angle"), attr(entry.tp, "freq"), attr(entry.tp, "symbolrate"), attr(entry.tp, "polar"));
    this.entries.push(entry);
    const id = this.link ? linkNumber(attr(entry.tp, this.link.tp)) : null;
    if (id !== null && !this.byLink.has(id)) this.byLink.set(id, entry);
    if (!this.byTuning.has(entry.tuning)) this.byTuning.set(entry.tuning, entry);
    return entry;
  }

  // A text that differs whenever a channel could find another transponder here.
  describe() {
    const link = this.link ? `${this.link.tp}>${this.link.channel}` : "";
    return link + "\n" + this.entries.map((entry) => `${entry.tuning}#${link && attr(entry.tp, this.link.tp)}`).join("\n");
  }

  // With `sameTuning`, the linked transponder counts only while its values still equal the channel's.
  find(node, { sameTuning = false } = {}) {
    const tuning = channelTuning(node);
    const linked = this.link ? this.byLink.get(linkNumber(attr(node, this.link.channel))) : undefined;
    if (linked && (!sameTuning || linked.tuning === tuning)) return linked;
    return this.byTuning.get(tuning) ?? null;
  }
}

// The index over the open main list, in document order.
export function transponderIndex() {
  const index = new TransponderIndex();
  for (const sat of satelliteNodes()) for (const tp of transponderNodes(sat)) index.add({ tp, sat });
  return index;
}
