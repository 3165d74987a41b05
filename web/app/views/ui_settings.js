// The display settings kept in the browser's local storage between sessions.
import { DEFAULT_ZOOM, display } from "./display.js";
import { storeJson, storedText } from "../commands/local_store.js";

const SETTINGS_KEY = "orv-v714-ui";
// Earlier releases stored the same record under these keys, newest first.
const OLDER_KEYS = ["orv-v09-ui", "orv-v07-ui", "orv-v05-ui"];

// [record field, style-sheet variable]
const PANE_WIDTHS = [
  ["inspector", "--inspector-w"],
  ["satInspector", "--sat-inspector-w"],
  ["tpInspector", "--tp-inspector-w"],
  ["favLeft", "--fav-left"],
  ["favRight", "--fav-right"],
];

const root = () => document.documentElement;

export const paneWidth = (variable) => getComputedStyle(root()).getPropertyValue(variable).trim();

export function setPaneWidth(variable, px) {
  root().style.setProperty(variable, `${px}px`);
}

export function uiSettingsSnapshot() {
  const record = { schema: 714, density: display.density, uiZoom: display.uiZoom, columns: display.columns };
  for (const [field, variable] of PANE_WIDTHS) record[field] = paneWidth(variable);
  return record;
}

// Storage that cannot be used leaves the settings for this session only.
export function saveUiSettings() {
  storeJson(SETTINGS_KEY, uiSettingsSnapshot());
}

function storedRecord() {
  const current = storedText(SETTINGS_KEY);
  if (current !== null) return { record: JSON.parse(current), current: true };
  const older = OLDER_KEYS.map(storedText).find((text) => text !== null);
  return older === undefined ? null : { record: JSON.parse(older), current: false };
}

// A list from another release is ignored as a whole: it must name every column of the table once,
// besides ids the table does not know.
function restoredColumns(stored) {
  if (!Array.isArray(stored)) return null;
  const table = new Map(display.columns.map((column) => [column.id, column]));
  const kept = new Map();
  for (const entry of stored) if (table.has(entry?.id) && !kept.has(entry.id)) kept.set(entry.id, entry);
  if (kept.size !== table.size) return null;
  return [...kept.values()].map((entry) => {
    const column = { ...table.get(entry.id) };
    if (Number.isFinite(entry.w) && entry.w > 0) column.w = entry.w;
    if (typeof entry.visible === "boolean") column.visible = entry.visible;
    return column;
  });
}

// Sets the stored density, zoom, columns and pane widths on `display` and the style sheet; applying
// them to the page is left to the caller.
export function loadUiSettings() {
  display.uiZoom = DEFAULT_ZOOM;
  try {
    const found = storedRecord();
    if (!found) return;
    const { record, current } = found;
    if (record.density !== undefined) display.density = record.density === "large" ? "ultra" : record.density;
    // Older releases zoomed differently; their number would not mean the same here.
    if (current && record.uiZoom !== undefined) display.uiZoom = record.uiZoom;
    const columns = restoredColumns(record.columns);
    if (columns) display.columns = columns;
    for (const [field, variable] of PANE_WIDTHS) {
      if (/^\d+(\.\d+)?px$/.test(record[field] ?? "")) root().style.setProperty(variable, record[field]);
    }
  } catch {
    display.uiZoom = DEFAULT_ZOOM;
  }
}
