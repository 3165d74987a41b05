// The one record the page keeps. The two documents are the source of truth;
// every list and index below them is rebuilt from them after each change.

// What an open list brings: documents, project, models, current items, change flags and undo stacks.
// A new session starts from these values again.
export function initialWorkspace() {
  return {
    // Documents and project
    channelDoc: null,
    favDoc: null,
    format: "none",
    formatLabel: "—",
    embeddedFavorites: false,
    adapterMeta: null,
    channelFileName: "",
    favFileName: "",
    source: { channel: null, fav: null },
    favoriteOrderEdited: false,
    dataSourceRecords: [],
    dataSourceFileName: "",
    // Picons loaded beside the lists (never saved with them), their matching list and the channel
    // index of their load.
    picons: [],
    piconMatches: [],
    piconChannelIndex: null,

    // Models and indexes
    satellites: [],
    tv: [],
    radio: [],
    favGroups: [],
    favChannels: [],
    favModelsByKey: new Map(),
    favMembershipIndex: new Map(),
    mainModelsByKey: new Map(),

    // Current items
    selectedSatellite: null,
    selectedChannel: null,
    selectedFavGroup: null,
    selectedTp: null,

    // Change flags, undo stacks, diagnostics
    dirty: false,
    dirtyChannel: false,
    dirtyFav: false,
    // The undo step on top when the documents were last as their files hold them (null: none below).
    cleanStep: null,
    history: [],
    future: [],
    maxHistory: 8,
    diagnostics: null,
    savedOmissions: null,
  };
}

export const state = {
  ...initialWorkspace(),
  // Counters that only grow: a new file or session, and any change to the documents.
  project: 0,
  revision: 0,
  // Grow with every rebuildModels, and with every change to the main list's models, so views know
  // their rows are out of date.
  modelsVersion: 0,
  mainModelsVersion: 0,
  // How the open favourites list was read ("receiver-bitmask", …).
  favImportMode: "internal-ordinal",

  // Multi-selections and range anchors (satAnchor and tpAnchor appear on first use)
  selectedSatNodes: new Set(),
  selectedTpNodes: new Set(),
  selectedChannelNodes: new Set(),
  selectedFavAvailableNodes: new Set(),
  selectedFavCurrentNodes: new Set(),
  channelAnchor: null,
  favAvailableAnchor: null,
  favCurrentAnchor: null,
};
