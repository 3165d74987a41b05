// Reading density and zoom as the lists need them: the row height and the factor that turns pointer
// travel into layout pixels. Stored with the column layout in the settings record.
const ROW_HEIGHTS = { compact: 44, comfortable: 52, ultra: 58 };
const FAV_ROW_HEIGHTS = { compact: 48, comfortable: 56, ultra: 62 };
const SETTINGS_KEY = "orv-v714-ui";

export const display = {
  density: "ultra",
  // A percentage once the zoom scales the frame; until then pointer travel is layout travel.
  uiZoom: null,
  // The column table's current layout, kept by the channel columns module.
  columns: null,
};

export function rowHeight() {
  return ROW_HEIGHTS[display.density] ?? ROW_HEIGHTS.ultra;
}

export function favRowHeight() {
  return FAV_ROW_HEIGHTS[display.density] ?? FAV_ROW_HEIGHTS.ultra;
}

export function uiZoomFactor() {
  const zoom = Number(display.uiZoom);
  return Number.isFinite(zoom) && display.uiZoom !== null ? Math.min(1.25, Math.max(0.8, zoom / 100)) : 1;
}

// Storage that cannot be used leaves the settings for this session only.
export function saveUiSettings() {
  try {
    const record = { schema: 714, density: display.density, uiZoom: display.uiZoom ?? 95, columns: display.columns };
    localStorage.setItem(SETTINGS_KEY, JSON.stringify(record));
  } catch {
    // Not stored: the layout lasts while the page is open.
  }
}
