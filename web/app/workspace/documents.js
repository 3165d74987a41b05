// The workspace's commands for its documents: adopting an opened main or favourites list or a whole
// project, naming files, creating favourites. Everything outside the workspace changes documents,
// file names and sources only through these.
import { state } from "./state.js";
import { beginProject, clearDirty, rebuildModels, setProjectFormat } from "./models.js";
import { adoptSourceRecords, SourceRecords } from "./raw_store.js";
import { clearHistory, noteCleanState, replaceDocumentInHistory } from "./history.js";
import { emitWorkspace } from "./events.js";

// What opening a list replaces ("channel", "fav" or "both"), asked before it is read. Embedded
// favourites belong to their project.
export function replacedByOpening(list) {
  if (list.format) return "both";
  if (!list.channelDoc) return "fav";
  return state.embeddedFavorites ? "both" : "channel";
}

// A Velmora XML main list; an open favourites list stays, embedded favourites go with their project.
function openMainList(doc, name) {
  if (state.embeddedFavorites) {
    state.favDoc = null;
    state.favFileName = "";
    state.source.fav = null;
  }
  state.channelDoc = doc;
  state.channelFileName = name;
  state.source.channel = "file";
  setProjectFormat("velmora-xml");
}

// A favourites list in editing form; `mode` says how its values were read ("receiver-bitmask", …).
function openFavoritesList(doc, name, mode) {
  state.favDoc = doc;
  state.favImportMode = mode;
  state.favFileName = name;
  state.source.fav = "file";
  state.favoriteOrderEdited = false;
}

// A converted list whose favourites are embedded in it, as the open project, with its source records.
function openEmbeddedProject({ channelDoc, favDoc, meta, records = new SourceRecords(), name, format }) {
  Object.assign(state, {
    channelDoc,
    favDoc,
    channelFileName: name,
    favFileName: "Embedded favorites",
    source: { channel: "file", fav: "embedded" },
    favoriteOrderEdited: false,
  });
  adoptSourceRecords(records);
  setProjectFormat(format, meta);
}

// Only what belonged to the replaced file is forgotten, so the other list keeps its changes and its undo
// steps; without another list nothing is left to undo.
function settleOpenedFile(replaces) {
  state.diagnostics = null;
  beginProject();
  if (replaces === "both" || (replaces === "channel" && !state.favDoc)) clearHistory();
  else replaceDocumentInHistory(replaces, replaces === "channel" ? state.channelDoc : state.favDoc);
  clearDirty(replaces);
  noteCleanState();
  emitWorkspace("files-changed");
}

// Every opened list comes into the workspace here, in one of three forms, each with its file's `name`:
//   {channelDoc}                          a Velmora XML main list
//   {favDoc, mode}                        a Velmora XML favourites list in editing form (`mode` says how
//                                         its values were read: "receiver-bitmask", …)
//   {format, channelDoc, favDoc, meta, records}  a converted project with embedded favourites and the
//                                         source records its codec read
// Answers what the list replaced.
export function adoptOpenedList(list) {
  const replaces = replacedByOpening(list);
  if (list.format) openEmbeddedProject(list);
  else if (list.channelDoc) openMainList(list.channelDoc, list.name);
  else openFavoritesList(list.favDoc, list.name, list.mode);
  settleOpenedFile(replaces);
  if (state.channelDoc) rebuildModels({ keepSelection: false });
  return replaces;
}

// A new, empty favourites list beside the open main list (the caller records the undo step).
export function createFavoritesList(doc) {
  state.favDoc = doc;
  state.favFileName = "fav_list.xml";
  state.source.fav = "new";
  state.favoriteOrderEdited = false;
  state.diagnostics = null;
  emitWorkspace("files-changed");
}

// The open project as the codecs read it when they write it out.
export function currentProject() {
  return {
    channelDoc: state.channelDoc,
    favDoc: state.favDoc,
    format: state.format,
    meta: state.adapterMeta,
    fileName: state.channelFileName,
  };
}

// The name the dialog saved a list under; "channel" or "fav".
export function nameFile(kind, name) {
  if (kind === "channel") state.channelFileName = name;
  else state.favFileName = name;
  emitWorkspace("files-changed");
}

// Both lists now come from files the user saved.
export function markPairSaved() {
  state.source.channel = "file";
  state.source.fav = "file";
  emitWorkspace("files-changed");
}
