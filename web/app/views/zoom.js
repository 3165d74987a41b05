// Zoom scales the application frame itself, not the browser's page zoom, so that it behaves the same
// inside the embedded browser window.
import { L } from "../commands/language.js";
import { DEFAULT_ZOOM, display, uiZoomFactor } from "./display.js";
import { saveUiSettings } from "./ui_settings.js";
import { renderListViewIfShown } from "./navigation.js";
import { toast } from "./feedback.js";

// A multiple of 5 from 80 to 125.
function normalizeZoom(value) {
  const zoom = parseFloat(value);
  if (!Number.isFinite(zoom)) return DEFAULT_ZOOM;
  return Math.min(125, Math.max(80, Math.round(zoom / 5) * 5));
}

export function applyUiZoom(value, { silent = false } = {}) {
  display.uiZoom = normalizeZoom(value);
  const factor = uiZoomFactor();
  // Scaled from its top starting corner (the style sheet sets it per direction) and enlarged by the
  // inverse, the frame fills the window exactly.
  const frame = document.getElementById("app");
  frame.style.transform = `scale(${factor})`;
  frame.style.width = `${100 / factor}%`;
  frame.style.height = `${100 / factor}%`;
  document.documentElement.style.setProperty("--ui-zoom", String(factor));
  document.getElementById("zoomLevelBtn").textContent = `${display.uiZoom}%`;
  requestAnimationFrame(renderListViewIfShown);
  if (!silent) toast(L(`Zoom ${display.uiZoom}%`, `التكبير ${display.uiZoom}%`));
}

export function changeUiZoom(delta) {
  applyUiZoom(display.uiZoom + delta);
  saveUiSettings();
}

export function resetUiZoom() {
  applyUiZoom(DEFAULT_ZOOM);
  saveUiSettings();
}
