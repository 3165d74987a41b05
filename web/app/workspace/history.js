// Undo and redo by whole-document snapshots: an edit records both texts once, before its first change.
import { state } from "./state.js";
import { parseXml, serialize } from "./xml.js";
import { markDirty, rebuildModels } from "./models.js";
import { emitWorkspace } from "./events.js";

export function currentSnapshot(label) {
  return {
    label,
    c: serialize(state.channelDoc),
    f: state.favDoc ? serialize(state.favDoc) : null,
  };
}

// A snapshot taken before a change may be pushed after it, once the change proved to change something.
export function pushHistory(label = "Change", snapshot = null) {
  if (!state.channelDoc) return;
  state.history.push(snapshot ?? currentSnapshot(label));
  while (state.history.length > state.maxHistory) state.history.shift();
  state.future = [];
  emitWorkspace("history-changed");
}

export function clearHistory() {
  state.history = [];
  state.future = [];
  emitWorkspace("history-changed");
}

// A newly opened file replaces one document: the steps keep their changes to the other one.
export function replaceDocumentInHistory(kind, doc) {
  const steps = state.history.concat(state.future);
  if (!steps.length) return;
  const text = doc ? serialize(doc) : null;
  for (const step of steps) {
    if (kind === "channel") step.c = text;
    else step.f = text;
  }
}

// Both texts are parsed before anything is replaced, so a failure leaves the workspace as it was.
export function restoreSnapshot(snapshot) {
  const channelDoc = parseXml(snapshot.c, "Undo channel XML");
  const favDoc = snapshot.f ? parseXml(snapshot.f, "Undo favorites XML") : null;
  state.channelDoc = channelDoc;
  state.favDoc = favDoc;
  rebuildModels({ keepSelection: false });
  markDirty(favDoc ? "both" : "channel", snapshot.label || "History restored");
}

// Moves one step from `from` to `to`, leaving a snapshot of the present labelled `presentLabel`.
// Returns the restored snapshot, or null when there was none; the stacks move only after it restored.
function step(from, to, presentLabel) {
  const target = from.at(-1);
  if (!target) return null;
  const present = currentSnapshot(presentLabel);
  restoreSnapshot(target);
  from.pop();
  to.push(present);
  emitWorkspace("history-changed");
  return target;
}

export function undoStep() {
  return step(state.history, state.future, "Redo");
}

export function redoStep() {
  return step(state.future, state.history, "Undo");
}
