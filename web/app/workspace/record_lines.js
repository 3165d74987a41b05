// The written line of each record of the open main list, kept until the record changes: a save after
// an edit writes again only the records the edit touched.
import { state } from "./state.js";
import { DocumentChanges } from "./document_changes.js";

const changes = new DocumentChanges({ subtree: true, attributes: true });
let watched = null;
let lines = new WeakMap();

// Record → its line, for the records unchanged since their line was kept.
export function recordLines() {
  if (watched !== state.channelDoc) {
    watched = state.channelDoc;
    lines = new WeakMap();
    changes.watch(watched);
  }
  for (const record of changes.take()) lines.delete(record.target);
  return lines;
}
