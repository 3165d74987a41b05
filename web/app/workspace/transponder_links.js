// Attaching a channel record to a transponder.
import { attr } from "./helpers.js";
import { normalizePolar } from "./xml.js";
import { satelliteNodes } from "./list_nodes.js";
import { projectFormat } from "./formats.js";

export function domSatelliteByAngle(angle) {
  return satelliteNodes().find((sat) => attr(sat, "angle") === angle) ?? null;
}

// The attributes a channel record on this transponder carries, as [name, value] pairs.
export function tpChannelValues(tp, sat) {
  const values = [
    ["angel", attr(sat, "angle")],
    ["lnb1", attr(sat, "LNB", "9750")],
    ["lnb2", attr(sat, "LNB2", "10600")],
    ["freq", attr(tp, "freq")],
    ["symbolrate", attr(tp, "symbolrate")],
    ["polar", normalizePolar(attr(tp, "polar"))],
  ];
  // A converted record follows the transponder it is attached to.
  const link = projectFormat().tpLink;
  if (link && tp.hasAttribute(link.tp)) values.push([link.channel, attr(tp, link.tp)]);
  return values;
}

// Attaches the record; answers the names of the attributes it changed. A pass over many records hands in
// the transponder's values once made.
export function syncChannelToTp(node, tp, sat, values = tpChannelValues(tp, sat)) {
  const changed = [];
  for (const [name, value] of values) {
    if (node.getAttribute(name) === value) continue;
    node.setAttribute(name, value);
    changed.push(name);
  }
  return changed;
}
