// The page in English or Arabic: static texts from the translation table, the direction, the tabs and the
// placeholders; the run-time texts are drawn again in the new language.
import { L, currentLanguage, setLanguage } from "../commands/language.js";
import { ARABIC_TEXTS, ARABIC_TITLES, PLACEHOLDERS, TAB_LABELS } from "./translations.js";
import { sayAgainInLanguage, toast } from "./feedback.js";
import { redrawWorkspaceTexts } from "./workspace_view.js";
import { renderDataSources } from "./sources_view.js";
import { renderPicons } from "./picons_view.js";
import { storeText, storedText } from "../commands/local_store.js";

const LANGUAGE_KEY = "orv-v7-language";
const englishTexts = new Map();
const englishTitles = new Map();

// Buttons with a glyph before their caption keep the glyph; only the caption is translated.
function captionOf(element) {
  const glyph = element.querySelector(":scope > .glyph");
  return glyph ? element.textContent.slice(glyph.textContent.length).trim() : element.textContent;
}

function translateSelectorText(selector, text) {
  const element = document.querySelector(selector);
  if (!element) return;
  const glyph = element.querySelector(":scope > .glyph");
  if (glyph) element.replaceChildren(glyph, ` ${text}`);
  else element.textContent = text;
}

function rememberEnglishUi() {
  for (const [selector] of ARABIC_TEXTS) {
    const element = document.querySelector(selector);
    if (element && !englishTexts.has(selector)) englishTexts.set(selector, captionOf(element));
  }
}

// Each element's English title and spoken name, read once; an element without a spoken name keeps none.
function retitle(arabic) {
  for (const [selector, title, label = title] of ARABIC_TITLES) {
    for (const element of document.querySelectorAll(selector)) {
      if (!englishTitles.has(element)) englishTitles.set(element, [element.title, element.getAttribute("aria-label")]);
      const [englishTitle, englishLabel] = englishTitles.get(element);
      element.title = arabic ? title : englishTitle;
      if (englishLabel !== null) element.setAttribute("aria-label", arabic ? label : englishLabel);
    }
  }
}

function updateSortOptionLabels() {
  for (const option of document.querySelectorAll("option[data-en][data-ar]")) option.textContent = L(option.dataset.en, option.dataset.ar);
}

function relabelTabs() {
  for (const tab of document.querySelectorAll(".tab[data-view]")) {
    const label = tab.querySelector(".tab-label");
    const texts = TAB_LABELS[tab.dataset.view];
    if (label && texts) label.textContent = L(...texts);
  }
}

function setPlaceholders() {
  for (const [id, texts] of Object.entries(PLACEHOLDERS)) {
    const field = document.getElementById(id);
    if (field) field.placeholder = L(...texts);
  }
}

export function storedLanguage() {
  return storedText(LANGUAGE_KEY) === "ar" ? "ar" : "en";
}

// At start-up the language is put in place silently; a switch says so.
export function applyLanguage(lang, { silent = false } = {}) {
  const arabic = setLanguage(lang) === "ar";
  document.body.classList.toggle("rtl", arabic);
  document.documentElement.dir = arabic ? "rtl" : "ltr";
  document.documentElement.lang = arabic ? "ar" : "en";
  const button = document.getElementById("langBtn");
  if (button) button.textContent = arabic ? "EN" : "AR";
  rememberEnglishUi();
  for (const [selector, text] of ARABIC_TEXTS) {
    if (englishTexts.has(selector)) translateSelectorText(selector, arabic ? text : englishTexts.get(selector));
  }
  retitle(arabic);
  updateSortOptionLabels();
  relabelTabs();
  setPlaceholders();
  storeText(LANGUAGE_KEY, arabic ? "ar" : "en");
  sayAgainInLanguage();
  redrawWorkspaceTexts();
  renderDataSources();
  renderPicons();
  if (!silent) toast(L("English interface enabled", "تم تفعيل الواجهة العربية الكاملة مع إبقاء البيانات التقنية منفصلة"));
}

export function toggleLanguage() {
  applyLanguage(currentLanguage() === "ar" ? "en" : "ar");
}
