// The main list as its file on disk holds it, as plain data, so that a save can show what it would
// change without reading the file again: taken when the list is opened and when it is written.
import { onWorkspace } from "./events.js";

let copy = null;

// `snapshot`: the list's plain data (its records' elements are let go: only the data is compared).
export function rememberSavedCopy({ snapshot, name }) {
  for (const kind of ["satellites", "transponders", "groups", "channels"]) for (const item of snapshot[kind]) item.node = null;
  copy = { snapshot, name };
}

export const savedCopy = () => copy;

onWorkspace("workspace-reset", () => {
  copy = null;
});
