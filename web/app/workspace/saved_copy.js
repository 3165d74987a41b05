// The main list as its file on disk holds it, as plain data, so that a save can show what it would
// change without reading the file again: taken when the list is opened and when it is written.
import { onWorkspace } from "./events.js";

let copy = null;

// Only the data is compared: the records' elements are let go.
function withoutNodes(snapshot) {
  for (const kind of ["satellites", "transponders", "groups", "channels"]) for (const item of snapshot[kind]) item.node = null;
  return snapshot;
}

// `snapshot`: the list's plain data, or the steps (a generator) that make it, run when a save first
// asks for it: opening a long list need not wait for a comparison that may never come.
export function rememberSavedCopy({ snapshot, name }) {
  const steps = typeof snapshot.next === "function";
  copy = { name, snapshot: steps ? null : withoutNodes(snapshot), making: steps ? snapshot : null };
}

export const savedCopyName = () => (copy ? (copy.name ?? "") : null);

// The copy's plain data, in steps (a generator); null when there is no copy.
export function* savedSnapshot() {
  const kept = copy;
  if (!kept) return null;
  if (kept.making) {
    const making = kept.making;
    kept.making = null;
    kept.snapshot = withoutNodes(yield* making);
  }
  return kept.snapshot;
}

onWorkspace("workspace-reset", () => {
  copy = null;
});
