// The workspace's commands for its documents: opening or replacing a main or favourites list or a whole
// project, naming files, creating favourites. Everything outside the workspace changes documents,
// file names and sources only through these.
import { state } from "./state.js";
import { beginProject, clearDirty, setProjectFormat } from "./models.js";
import { clearHistory, noteCleanState, replaceDocumentInHistory } from "./history.js";
import { emitWorkspace } from "./events.js";

// What an open replaces: "channel", "fav" or "both". Embedded favourites belong to their project.
export function replacedByMainList() {
  return state.embeddedFavorites ? "both" : "channel";
}

// A Velmora XML main list; an open favourites list stays, embedded favourites go with their project.
export function openMainList(doc, name) {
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
export function openFavoritesList(doc, name, mode) {
  state.favDoc = doc;
  state.favImportMode = mode;
  state.favFileName = name;
  state.source.fav = "file";
  state.favoriteOrderEdited = false;
}

// A converted list whose favourites are embedded in it, as the open project.
export function openEmbeddedProject({ channelDoc, favDoc, meta }, fileName, formatId) {
  Object.assign(state, {
    channelDoc,
    favDoc,
    channelFileName: fileName,
    favFileName: "Embedded favorites",
    source: { channel: "file", fav: "embedded" },
    favoriteOrderEdited: false,
  });
  setProjectFormat(formatId, meta);
}

// After an open: only what belonged to the replaced file is forgotten, so the other list keeps its
// changes and its undo steps; without another list nothing is left to undo.
export function settleOpenedFile(replaces) {
  state.diagnostics = null;
  beginProject();
  if (replaces === "both" || (replaces === "channel" && !state.favDoc)) clearHistory();
  else replaceDocumentInHistory(replaces, replaces === "channel" ? state.channelDoc : state.favDoc);
  clearDirty(replaces);
  noteCleanState();
  emitWorkspace("files-changed");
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
