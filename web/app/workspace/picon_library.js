// The loaded picons and their matching list. Picons live beside the documents, never in them: nothing
// here is saved with the lists or recorded for undo. Each change is announced as "picons-changed".
import { state } from "./state.js";
import { emitWorkspace } from "./events.js";
import { buildPiconChannelIndex, rematchPiconWith, suggestPiconMatch } from "./picon_matching.js";
import { cleanPiconName, piconFileName } from "./picon_names.js";

const allChannels = () => [...state.tv, ...state.radio];

// A new set replaces the one before; the channels are indexed next, then its matching list fills
// through matchNextPicon.
export function startPiconLibrary(records) {
  Object.assign(state, { picons: records, piconMatches: [], piconChannelIndex: null });
  emitWorkspace("picons-changed", { reset: true });
}

export function indexPiconChannels() {
  state.piconChannelIndex = buildPiconChannelIndex(allChannels());
}

export function matchNextPicon(record) {
  state.piconMatches.push({ ...record, ...suggestPiconMatch(record, state.piconChannelIndex), manualMatch: false, editedBlob: null });
}

export function finishPiconLibrary() {
  emitWorkspace("picons-changed", { reset: true });
}

export function clearPiconLibrary() {
  Object.assign(state, { picons: [], piconMatches: [], piconChannelIndex: null });
  emitWorkspace("picons-changed", { reset: true });
}

// Channels added or renamed after loading are not seen until the picons are loaded again.
function rematchPicon(picon) {
  state.piconChannelIndex ??= buildPiconChannelIndex(allChannels());
  rematchPiconWith(picon, state.piconChannelIndex);
}

// The export name as typed: the matching runs again with it, and the user's earlier choice is dropped.
export function renamePicon(picon, text) {
  picon.proposedName = text;
  picon.manualMatch = false;
  rematchPicon(picon);
}

// A candidate by its channel's uid; no uid goes back to the automatic match.
export function choosePiconChannel(picon, channelUid) {
  const channel = channelUid ? picon.candidates.find((candidate) => candidate.channel.uid === channelUid)?.channel : null;
  if (!channel) {
    picon.manualMatch = false;
    rematchPicon(picon);
  } else {
    Object.assign(picon, {
      matchedChannel: channel,
      manualMatch: true,
      status: "matched",
      score: 100,
      proposedName: cleanPiconName(channel.name, picon.editedBlob ? ".png" : picon.ext),
    });
  }
  emitWorkspace("picons-changed", { reset: false });
}

// The edited PNG replaces the image in the export; the original file or entry stays as it was.
export function applyPiconEdit(picon, png, typedName) {
  Object.assign(picon, {
    editedBlob: png,
    size: png.size,
    ext: ".png",
    proposedName: piconFileName(typedName || picon.proposedName || picon.name, ".png"),
  });
  rematchPicon(picon);
  emitWorkspace("picons-changed", { reset: false });
}
