// The workspace announces its changes and the views redraw on them, so the model never touches the page.
//   "models-rebuilt"   after rebuildModels
//   "format-changed"   after setProjectFormat
//   "flags-changed"    after markDirty (detail: the status message) or clearDirty (detail: null)
//   "history-changed"  after the undo or redo stacks changed
//   "diagnostics-changed" after analyseWorkspace stored a new diagnostics result
//   "feed-changed"     after a transponder feed was loaded (setFeedRecords)
//   "picons-changed"   after the picons or their matching list changed (detail: {reset}, true when the
//                      set was replaced and the list starts from the top)
//   "files-changed"    after a file was opened, named or created (names, sources, project)
//   "repaired"         after autoRepairWorkspace corrected something (detail: {report, silent})
//   "workspace-reset"  after resetWorkspace emptied the state (detail: {silent}); stores kept
//                      outside `state` empty themselves here
const listeners = new Map();

export function onWorkspace(event, handler) {
  if (!listeners.has(event)) listeners.set(event, []);
  listeners.get(event).push(handler);
}

export function emitWorkspace(event, detail) {
  for (const handler of listeners.get(event) ?? []) handler(detail);
}
