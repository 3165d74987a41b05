// The main list as its file on disk holds it, so that a save can show what it would change: the bytes it
// was opened from or last written as ({blob, name}), or its plain data when the host wrote the file
// ({snapshot, name}).
import { onWorkspace } from "./events.js";

let copy = null;

export function rememberSavedCopy(value) {
  copy = value;
}

export const savedCopy = () => copy;

onWorkspace("workspace-reset", () => {
  copy = null;
});
