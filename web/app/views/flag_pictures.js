// Flag pictures: the front end's own files for 33 countries, the flag picture service for the rest.
import { esc } from "./markup.js";
import { codeFromFlagEmoji, flagInfo } from "../workspace/flags.js";
import { FLAG_PICTURE_SERVICE } from "../commands/services.js";

const PNG_FLAGS = new Set(["AE", "IQ", "JO", "KW", "MA", "PS", "QA", "SA", "SY", "TN"]);
const SVG_FLAGS = new Set(["AL", "BA", "BG", "CZ", "DE", "EG", "ES", "FR", "GB", "GR", "HR", "HU", "IT", "NL", "PL", "PT", "RO", "RS", "RU", "SK", "TR", "UA", "US"]);

// The address of a country's flag picture; "" unless the code is two letters.
export function flagImageSource(code) {
  const upper = String(code ?? "").trim().toUpperCase();
  if (!/^[A-Z]{2}$/.test(upper)) return "";
  const lower = upper.toLowerCase();
  if (PNG_FLAGS.has(upper)) return `/assets/flags/${lower}.png`;
  if (SVG_FLAGS.has(upper)) return `/assets/flags/${lower}.svg`;
  return `${FLAG_PICTURE_SERVICE}/w40/${lower}.png`;
}

// The flag picture of a country info, or "" when it has none; a picture that fails to load is hidden.
export function flagMarkup(info) {
  const code = String(info?.code ?? "").toUpperCase();
  const source = flagImageSource(code);
  return source ? `<img class="country-flag-image" src="${esc(source)}" alt="${esc(code)} flag" loading="lazy">` : "";
}

const FLAG_PAIR = /[\u{1F1E6}-\u{1F1FF}]{2}/gu;

// A satellite name as markup, its flag emoji drawn as pictures.
export function renderSatelliteDisplayName(name) {
  return esc(name).replace(FLAG_PAIR, (emoji) => {
    const code = codeFromFlagEmoji(emoji);
    const source = flagImageSource(code);
    if (!source) return `<span class="satellite-name-emoji">${emoji}</span>`;
    return `<img class="satellite-name-flag" src="${esc(source)}" alt="${emoji}" title="${esc(flagInfo(code).name)}">`;
  });
}

// One listener for every flag picture, drawn now or later (error events do not bubble: capture them).
export function bindFlagPictures() {
  document.addEventListener(
    "error",
    (event) => {
      if (event.target instanceof HTMLImageElement && event.target.matches(".country-flag-image, .satellite-name-flag")) event.target.hidden = true;
    },
    true,
  );
}
