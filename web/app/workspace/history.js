// Undo and redo by recorded changes. While a step is open, an observer of both documents collects every
// change the action makes; undo plays them backwards, redo forwards, so a step costs what the action
// touched, not what the lists hold. An action that replaces a document keeps both document objects.
import { state } from "./state.js";
import { followHistory, rebuildModels } from "./models.js";
import { emitWorkspace } from "./events.js";
import { changesFromRecords, playBackwards, playForwards } from "./recorded_changes.js";
import { DocumentChanges } from "./document_changes.js";

const WATCHED = { subtree: true, childList: true, attributes: true, attributeOldValue: true, characterData: true, characterDataOldValue: true };

const recorded = new DocumentChanges(WATCHED);
// The step collecting changes; the records not yet turned into its changes are in `recorded`.
let open = null;

const documents = () => ({ c: state.channelDoc, f: state.favDoc });

function watchDocuments() {
  recorded.watch(state.channelDoc, state.favDoc);
}

// The documents as their files hold them can no longer be reached by undo or redo.
const UNREACHABLE = Symbol("unreachable");
const topStep = () => state.history.at(-1) ?? null;

function trimHistory() {
  while (state.history.length > state.maxHistory) {
    const dropped = state.history.shift();
    if (state.cleanStep === null) state.cleanStep = UNREACHABLE;
    else if (state.cleanStep === dropped) state.cleanStep = null;
  }
}

// Ends the open step: its changes and the documents it left. Changes made with no step open (an open's
// own adjustments, after an undo) belong to the step below them, as the present belonged to it before;
// with no step below they are where undo stops.
function closeStep() {
  const records = recorded.take();
  // A change without a step of its own, made where the files were matched: undo cannot come back there.
  if (!open && records.length && topStep() === state.cleanStep) state.cleanStep = UNREACHABLE;
  const step = open ?? state.history.at(-1);
  if (step && records.length) step.changes = step.changes.concat(changesFromRecords(records));
  if (!open) return false;
  open.after = documents();
  open = null;
  return step.changes.length > 0 || step.before.c !== step.after.c || step.before.f !== step.after.f;
}

// Opens a step before an action changes the documents; it stays open until the next step, undo or redo.
export function pushHistory(label = "Change") {
  if (!state.channelDoc) return;
  closeStep();
  open = { label, changes: [], before: documents() };
  state.history.push(open);
  trimHistory();
  state.future = [];
  watchDocuments();
  emitWorkspace("history-changed");
}

// Runs `change` as one step, kept when it changed the documents and `keep(result)` agrees. A step not
// kept leaves redo as it was; what it changed anyway belongs to the step below, as after any step.
export function recordStep(label, change, keep = () => true) {
  if (!state.channelDoc) return change();
  const future = state.future;
  pushHistory(label);
  const step = open;
  const result = change();
  if (!closeStep() || !keep(result)) {
    state.history.pop();
    const below = state.history.at(-1);
    if (below) below.changes = below.changes.concat(step.changes);
    state.future = future;
    emitWorkspace("history-changed");
  }
  watchDocuments();
  return result;
}

// The documents are now as their files hold them (just opened or saved); with changes still unsaved in
// one of them, no undo or redo comes back to such a state.
export function noteCleanState() {
  closeStep();
  state.cleanStep = state.dirty ? UNREACHABLE : topStep();
}

export function clearHistory() {
  closeStep();
  state.history = [];
  state.future = [];
  watchDocuments();
  emitWorkspace("history-changed");
}

// A newly opened file replaces one document ("channel" or "fav"): the steps keep their changes to the
// other one and leave the new document as it is.
export function replaceDocumentInHistory(kind, doc) {
  closeStep();
  const field = kind === "channel" ? "c" : "f";
  const other = kind === "channel" ? "f" : "c";
  const steps = state.history.concat(state.future);
  const kept = new Set(steps.flatMap((step) => [step.before[other], step.after[other]]).concat(state[kind === "channel" ? "favDoc" : "channelDoc"]));
  for (const step of steps) {
    step.changes = step.changes.filter((change) => kept.has(change.node.ownerDocument ?? change.node));
    step.before = { ...step.before, [field]: doc };
    step.after = { ...step.after, [field]: doc };
  }
  watchDocuments();
}

// Plays one step and moves it from one stack to the other. A step that cannot be played is taken back,
// so a failure leaves the documents and both stacks as they were.
function move(fromName, toName, play, side, message) {
  closeStep();
  const from = state[fromName];
  const to = state[toName];
  const step = from.at(-1);
  if (!step) return null;
  recorded.stop();
  try {
    play(step.changes);
  } finally {
    watchDocuments();
  }
  state.channelDoc = step[side].c;
  state.favDoc = step[side].f;
  from.pop();
  to.push(step);
  watchDocuments();
  rebuildModels({ keepSelection: false });
  followHistory(topStep() === state.cleanStep, state.favDoc ? "both" : "channel", message ?? step.label);
  emitWorkspace("history-changed");
  return step;
}

export function undoStep() {
  return move("history", "future", playBackwards, "before");
}

// `message` is what the status line says after it; the step's own label when none is given.
export function redoStep(message) {
  return move("future", "history", playForwards, "after", message);
}
