// Reading density: the row heights of the lists, shown on the body, the style sheet and the button.
import { L } from "../commands/language.js";
import { DENSITIES, display, rowHeight } from "./display.js";
import { saveUiSettings } from "./ui_settings.js";
import { renderCurrentView } from "./navigation.js";
import { toast } from "./feedback.js";

const BUTTON_TEXTS = { compact: "A−", comfortable: "Aa", ultra: "A◆" };

// The height below which the frame folds its summary away and the lists take denser rows.
const SHORT_WINDOW = "(max-height: 820px)";

export function applyDensity(mode) {
  display.density = DENSITIES.includes(mode) ? mode : "ultra";
  display.shortWindow = matchMedia(SHORT_WINDOW).matches;
  document.body.dataset.density = display.density;
  document.documentElement.style.setProperty("--row-h", `${rowHeight()}px`);
  const button = document.getElementById("readingModeBtn");
  if (button) button.textContent = BUTTON_TEXTS[display.density];
  renderCurrentView();
}

const densityName = (mode) =>
  ({
    compact: L("compact", "مضغوط"),
    comfortable: L("comfortable", "مريح"),
    ultra: L("Ultra Clear", "فائق الوضوح"),
  })[mode];

export function cycleDensity() {
  const next = DENSITIES[(DENSITIES.indexOf(display.density) + 1) % DENSITIES.length];
  applyDensity(next);
  saveUiSettings();
  toast(L(`Reading mode: ${densityName(next)}`, `وضع القراءة: ${densityName(next)}`));
}

// The rows follow the window across that height as it is resized.
export function followWindowHeight() {
  matchMedia(SHORT_WINDOW).addEventListener("change", () => applyDensity(display.density));
}
