// Changes to the satellite section: satellites and their transponders. Channels refer to them only by
// value, so none of these changes a channel. The command that calls each opens the undo step, marks the
// document and brings the models up to date.
import { state } from "./state.js";
import { setAttributes } from "./helpers.js";
import { firstSection } from "./list_nodes.js";

const NEW_SATELLITE = [
  ["name", "New Satellite"],
  ["angle", "0.0E"],
  ["LNB", "9750"],
  ["LNB2", "10600"],
  ["LNBPower", "1"],
  ["_22kHz", "2"],
  ["DiSeqc", "0"],
  ["selected", "0"],
];
const NEW_TRANSPONDER = [
  ["freq", "00000"],
  ["symbolrate", "27500"],
  ["polar", "H"],
];

export const satelliteSection = () => firstSection(state.channelDoc, "satellite");

export function addSatellite() {
  const node = state.channelDoc.createElement("sat");
  setAttributes(node, NEW_SATELLITE);
  satelliteSection().appendChild(node);
  return node;
}

export function addTransponder(sat) {
  const node = state.channelDoc.createElement("TP");
  setAttributes(node, NEW_TRANSPONDER);
  sat.appendChild(node);
  return node;
}

// A deep copy right after the original; a satellite's copy is named "… COPY".
export function duplicateAfter(node, rename = false) {
  const copy = node.cloneNode(true);
  if (rename) copy.setAttribute("name", `${node.getAttribute("name") ?? ""} COPY`);
  node.after(copy);
  return copy;
}

export function removeNodes(nodes) {
  for (const node of nodes) node.remove();
}

export function editAttributes(node, values) {
  setAttributes(node, Object.entries(values));
}

// The shown satellites at the section's end in the shown order: hidden ones end up in front.
export function appendInOrder(nodes) {
  const section = satelliteSection();
  const block = state.channelDoc.createDocumentFragment();
  for (const node of nodes) block.appendChild(node);
  section.appendChild(block);
}
