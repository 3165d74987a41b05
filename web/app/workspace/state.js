// The one record the page keeps. The two documents are the source of truth;
// every list and index below them is rebuilt from them after each change.

// The channel table's columns in their initial order (widths in pixels at zoom 100 %).
function initialColumns() {
  return [
    { id: "drag", label: "", w: 34, visible: true, locked: true },
    { id: "num", label: "#", w: 54, visible: true, locked: true },
    { id: "name", label: "Name", w: 350, visible: true, locked: false },
    { id: "quality", label: "Quality", w: 82, visible: true, locked: false },
    { id: "freq", label: "Freq.", w: 90, visible: true, locked: false },
    { id: "sr", label: "SR", w: 92, visible: true, locked: false },
    { id: "polar", label: "Pol.", w: 64, visible: true, locked: false },
    { id: "sid", label: "SID", w: 90, visible: true, locked: false },
    { id: "fav", label: "Fav groups", w: 96, visible: true, locked: false },
    { id: "locked", label: "Lock", w: 64, visible: true, locked: false },
    { id: "audio", label: "Audio", w: 82, visible: false, locked: false },
    { id: "video", label: "Video", w: 82, visible: false, locked: false },
    { id: "network", label: "Network", w: 92, visible: false, locked: false },
    { id: "stream", label: "Stream", w: 88, visible: false, locked: false },
  ];
}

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

    // Models and indexes
    satellites: [],
    tv: [],
    radio: [],
    favGroups: [],
    favChannels: [],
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

  // Views and tools
  activeView: "overview",
  language: "en",
  filters: {
    sat: "",
    tp: "",
    channelSearch: "",
    channelType: "tv",
    channelSat: "all",
    channelTp: "all",
    favSearch: "",
    favType: "tv",
    favSat: "all",
    piconSearch: "",
    piconStatus: "all",
  },
  sorts: {
    sat: "original",
    channel: "original",
    favGroups: "original",
    favCurrent: "original",
    favAvailable: "name-asc",
    picons: "status",
  },
  columns: initialColumns(),
  density: "ultra",
  uiZoom: 95,
  drag: null,
  keyboardTarget: null,
  keyboardCallback: null,
  keyboardSet: "english",
  confirmResolve: null,
  positionResolve: null,
  favCurrentScroll: 0,
  favAvailableScroll: 0,
  picons: [],
  piconMatches: [],
  piconVisibleUrls: new Map(),
  piconScroll: 0,
  piconChannelIndex: null,
  currentPiconEdit: null,
};
