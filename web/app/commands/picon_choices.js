// The picon list's own edits, each on the picon a row shows by its record id: an export name typed, or a
// suggested channel chosen. Picons live beside the lists, so neither is saved nor recorded for undo.
import { state } from "../workspace/state.js";
import { choosePiconChannel, renamePicon } from "../workspace/picon_library.js";

export const piconById = (id) => state.piconMatches.find((picon) => picon.id === id);

// The picon is matched again with the typed name; answers it, its status being what the row's badge shows.
export function renamePiconExport(id, text) {
  const picon = piconById(id);
  if (picon) renamePicon(picon, text);
  return picon;
}

// A channel's uid among the candidates; none goes back to the automatic match.
export function chooseChannelForPicon(id, channelUid) {
  const picon = piconById(id);
  if (picon) choosePiconChannel(picon, channelUid);
}
