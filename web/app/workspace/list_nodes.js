// The elements of the two lists as the checks and repairs walk them, and two small text tests.
import { state } from "./state.js";
import { attr } from "./helpers.js";
import { angleTextToNumber } from "./xml.js";

export function firstSection(doc, tag) {
  return doc?.getElementsByTagName(tag)[0] ?? null;
}

export function satelliteNodes(doc = state.channelDoc) {
  if (!doc) return [];
  return Array.from(doc.getElementsByTagName("sat")).filter((node) => node.parentNode?.nodeName === "satellite");
}

// Two transponders of one satellite with equal keys are duplicates.
export function transponderDuplicateKey(tp) {
  return `${attr(tp, "freq")}|${attr(tp, "symbolrate")}|${attr(tp, "polar")}`;
}

export function transponderNodes(sat) {
  return Array.from(sat.children).filter((child) => child.nodeName === "TP");
}

// TV records, then radio records.
export function channelNodes(doc = state.channelDoc) {
  return [...doc.querySelectorAll("dvbs_video_list > channel"), ...doc.querySelectorAll("dvbs_radio_list > channel")];
}

export function readsAsPosition(text) {
  try {
    angleTextToNumber(text);
    return true;
  } catch {
    return false;
  }
}

export function isBlank(text) {
  return String(text ?? "").trim() === "";
}
