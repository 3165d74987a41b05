// The display settings as the views read them: reading density (row heights), zoom (the factor that turns
// pointer travel into layout pixels) and the channel table's column layout.
const ROW_HEIGHTS = { compact: 44, comfortable: 52, ultra: 58 };
const FAV_ROW_HEIGHTS = { compact: 48, comfortable: 56, ultra: 62 };

export const DENSITIES = Object.keys(ROW_HEIGHTS);
export const DEFAULT_ZOOM = 95;

export const display = {
  density: "ultra",
  uiZoom: DEFAULT_ZOOM,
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
  return Number.isFinite(zoom) ? Math.min(1.25, Math.max(0.8, zoom / 100)) : 1;
}
