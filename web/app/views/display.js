// The display settings as the views read them: reading density (row heights), zoom (the factor that turns
// pointer travel into layout pixels) and the channel table's column layout.
const ROW_HEIGHTS = { compact: 44, comfortable: 52, ultra: 58 };
const FAV_ROW_HEIGHTS = { compact: 48, comfortable: 56, ultra: 62 };
// In a short window the lists take denser rows, so that they still show a dozen or more.
const SHORT_ROW_HEIGHTS = { compact: 28, comfortable: 30, ultra: 32 };
const SHORT_FAV_ROW_HEIGHTS = { compact: 30, comfortable: 34, ultra: 38 };

export const DENSITIES = Object.keys(ROW_HEIGHTS);
export const DEFAULT_ZOOM = 95;

export const display = {
  density: "ultra",
  // Whether the window is short (see density.js), which makes the rows denser.
  shortWindow: false,
  uiZoom: DEFAULT_ZOOM,
  // The column table's current layout, kept by the channel columns module.
  columns: null,
};

export function rowHeight() {
  const heights = display.shortWindow ? SHORT_ROW_HEIGHTS : ROW_HEIGHTS;
  return heights[display.density] ?? heights.ultra;
}

export function favRowHeight() {
  const heights = display.shortWindow ? SHORT_FAV_ROW_HEIGHTS : FAV_ROW_HEIGHTS;
  return heights[display.density] ?? heights.ultra;
}

export function uiZoomFactor() {
  const zoom = Number(display.uiZoom);
  return Number.isFinite(zoom) ? Math.min(1.25, Math.max(0.8, zoom / 100)) : 1;
}
