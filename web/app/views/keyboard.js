// The on-screen keyboard: a dialog that edits one text with the laptop's keys and its own (letters,
// Arabic, digits, symbols, emoji, flags), and remembers recent and favourite emoji and flags.
import { esc } from "./markup.js";
import { L } from "../commands/language.js";
import { closeModal, openModal } from "./dialogs.js";
import { flagMarkup } from "./flag_pictures.js";
import { emojiCategories, flagTable } from "../workspace/page_scripts.js";
import { storeJson, storedText } from "../commands/local_store.js";
import {
  FAVORITES_LIMIT,
  KEY_SETS,
  RECENT_LIMIT,
  SEARCHABLE_SETS,
  deleteBackward,
  emojiItems,
  flagItems,
  itemKey,
  searchItems,
  storedItems,
  toggledItem,
  withItemFirst,
} from "./keyboard_items.js";

const byId = (id) => document.getElementById(id);
const RECENT_KEY = "orv-v09-keyboard-recent";
const FAVORITES_KEY = "orv-v09-keyboard-favorites";

const keyboard = { target: null, callback: null, set: "english", recent: [], favorites: [], shown: [] };
// A text asked for through the port hears of a cancel too.
let onDismiss = null;
let emojiCache = null;
let flagCache = null;

function allEmojiItems() {
  emojiCache ??= emojiItems(emojiCategories());
  return emojiCache;
}

function allFlagItems() {
  flagCache ??= flagItems(flagTable());
  return flagCache;
}

export function loadKeyboardMemory() {
  keyboard.recent = storedItems(storedText(RECENT_KEY));
  keyboard.favorites = storedItems(storedText(FAVORITES_KEY));
}

// A full or closed storage only loses the memory.
function saveKeyboardMemory() {
  storeJson(RECENT_KEY, keyboard.recent.slice(0, RECENT_LIMIT));
  storeJson(FAVORITES_KEY, keyboard.favorites.slice(0, FAVORITES_LIMIT));
}

function rememberKeyboardItem(item) {
  keyboard.recent = withItemFirst(keyboard.recent, item, RECENT_LIMIT);
  saveKeyboardMemory();
}

function toggleKeyboardFavorite(item) {
  keyboard.favorites = toggledItem(keyboard.favorites, item, FAVORITES_LIMIT);
  saveKeyboardMemory();
  renderKeyboardKeys();
}

function insertAtCursor(text) {
  const preview = byId("keyboardPreview");
  const end = preview.value.length;
  preview.setRangeText(text, preview.selectionStart ?? end, preview.selectionEnd ?? end, "end");
  preview.focus();
}

function backspace() {
  const preview = byId("keyboardPreview");
  const { text, caret } = deleteBackward(preview.value, preview.selectionStart, preview.selectionEnd);
  preview.value = text;
  preview.setSelectionRange(caret, caret);
  preview.focus();
}

function clearPreview() {
  const preview = byId("keyboardPreview");
  preview.value = "";
  preview.focus();
}

// The emoji table names its categories in English; the switch of language relabels them (data-en, data-ar).
const ARABIC_CATEGORIES = {
  broadcast: "البث والوسائط",
  smileys: "الوجوه والمشاعر",
  people: "الأشخاص والجسم",
  animals: "الحيوانات",
  nature: "الطبيعة والطقس",
  food: "الطعام والشراب",
  activities: "الرياضة والأنشطة",
  travel: "السفر والأماكن",
  objects: "الأشياء والأدوات",
  symbols: "الرموز والأشكال",
  other: "رموز تعبيرية أخرى",
};

function populateEmojiCategories() {
  const select = byId("emojiCategory");
  if (select.options.length > 1) return;
  for (const category of emojiCategories()) {
    const count = ` (${category.items.length})`;
    const option = new Option("", category.id);
    option.dataset.en = category.name + count;
    option.dataset.ar = (ARABIC_CATEGORIES[category.id] ?? category.name) + count;
    option.textContent = L(option.dataset.en, option.dataset.ar);
    select.add(option);
  }
}

function setKeyboardSet(name) {
  keyboard.set = name;
  for (const tab of document.querySelectorAll("#keyboardModal .keyboard-tab")) tab.classList.toggle("active", tab.dataset.keyset === name);
  byId("keyboardSearchRow").hidden = !SEARCHABLE_SETS.includes(name);
  byId("emojiCategory").hidden = name !== "emoji";
  byId("keyboardSearch").value = "";
  renderKeyboardKeys();
}

function setItems(set) {
  if (set === "emoji") return allEmojiItems();
  if (set === "flags") return allFlagItems();
  return set === "recent" ? keyboard.recent : keyboard.favorites;
}

function symbolHtml(item) {
  if (item.type !== "flag") return esc(item.char);
  // The emoji stands behind the picture, for a flag without one or while it loads or after it failed.
  return `${esc(item.char)}${flagMarkup(item)}`;
}

// `favorites`: the keys of the favourite items, found once per drawing.
function itemHtml(item, i, favorites) {
  const star = favorites.has(itemKey(item)) ? "★" : "☆";
  const starTip = esc(L("Add or remove from favourites", "إضافة إلى المفضلة أو إزالتها منها"));
  return (
    `<div class="keyboard-item"><button type="button" class="keyboard-key keyboard-item-key" data-index="${i}" title="${esc(item.name)}">` +
    `<span class="keyboard-symbol">${symbolHtml(item)}</span><span class="keyboard-caption">${esc(item.name || item.code)}</span></button>` +
    `<button type="button" class="keyboard-star" data-index="${i}" title="${starTip}" aria-label="${starTip}">${star}</button></div>`
  );
}

// One build of the whole key area; clicks are handled once for it (bindKeyboard).
function renderKeyboardKeys() {
  const area = byId("keyboardKeys");
  const set = keyboard.set;
  area.dataset.keyset = set;
  if (!SEARCHABLE_SETS.includes(set)) {
    keyboard.shown = KEY_SETS[set] ?? [];
    area.innerHTML = keyboard.shown.map((key, i) => `<button type="button" class="keyboard-key" data-index="${i}">${esc(key)}</button>`).join("");
    return;
  }
  keyboard.shown = searchItems(set, setItems(set), byId("keyboardSearch").value, byId("emojiCategory").value);
  const favoriteKeys = new Set(keyboard.favorites.map(itemKey));
  area.innerHTML = keyboard.shown.length
    ? keyboard.shown.map((item, i) => itemHtml(item, i, favoriteKeys)).join("")
    : `<p class="keyboard-empty">${esc(L("No matching items. Use ★ to save favourite emoji and flags.", "لا توجد عناصر مطابقة. استخدم ★ لحفظ الرموز والأعلام المفضلة."))}</p>`;
}

function pressKey(event) {
  const button = event.target instanceof Element ? event.target.closest("button[data-index]") : null;
  const entry = button && keyboard.shown[Number(button.dataset.index)];
  if (entry === undefined) return;
  if (typeof entry === "string") return insertAtCursor(entry);
  if (button.classList.contains("keyboard-star")) return toggleKeyboardFavorite(entry);
  insertAtCursor(entry.char);
  rememberKeyboardItem(entry);
}

const fieldLabel = (target) => target.closest?.(".field")?.querySelector("label")?.textContent?.trim() ?? "";

export function openKeyboard(target, title, callback) {
  if (!target) return;
  onDismiss?.();
  onDismiss = null;
  keyboard.target = target;
  keyboard.callback = callback ?? null;
  byId("keyboardTitle").textContent = title || fieldLabel(target) || L("Keyboard", "لوحة المفاتيح");
  const preview = byId("keyboardPreview");
  preview.readOnly = false;
  preview.disabled = false;
  preview.value = target.value ?? "";
  openModal("keyboardModal");
  populateEmojiCategories();
  setKeyboardSet("english");
  setTimeout(() => {
    preview.focus();
    preview.setSelectionRange(preview.value.length, preview.value.length);
  }, 30);
}

export function closeKeyboard(apply) {
  const { target, callback } = keyboard;
  const dismiss = onDismiss;
  keyboard.target = null;
  keyboard.callback = null;
  onDismiss = null;
  closeModal("keyboardModal");
  if (apply && target) {
    const value = byId("keyboardPreview").value;
    target.value = value;
    target.dispatchEvent(new Event("input", { bubbles: true }));
    callback?.(value);
  }
  dismiss?.();
}

// For the commands (the port's askText): the typed text, or null when the dialog closes without applying.
export function askText({ title, value = "" }) {
  return new Promise((resolve) => {
    const field = document.createElement("input");
    field.value = value;
    openKeyboard(field, title, resolve);
    onDismiss = () => resolve(null);
  });
}

function onDialogKey(event) {
  // The page-wide shortcuts never see what is typed here.
  event.stopPropagation();
  if (event.key === "Escape") {
    event.preventDefault();
    closeKeyboard(false);
  } else if (event.key === "Enter" && !event.shiftKey && event.target.id === "keyboardPreview") {
    event.preventDefault();
    closeKeyboard(true);
  }
}

export function bindKeyboard() {
  const modal = byId("keyboardModal");
  modal.addEventListener("keydown", onDialogKey);
  byId("keyboardKeys").addEventListener("click", pressKey);
  for (const tab of modal.querySelectorAll(".keyboard-tab")) tab.addEventListener("click", () => setKeyboardSet(tab.dataset.keyset));
  byId("keyboardSearch").addEventListener("input", renderKeyboardKeys);
  byId("emojiCategory").addEventListener("change", renderKeyboardKeys);
  byId("keyboardBackspace").addEventListener("click", backspace);
  byId("keyboardClear").addEventListener("click", clearPreview);
  byId("keyboardSpace").addEventListener("click", () => insertAtCursor(" "));
  byId("keyboardApply").addEventListener("click", () => closeKeyboard(true));
  byId("keyboardCancel").addEventListener("click", () => closeKeyboard(false));
  byId("closeKeyboardBtn").addEventListener("click", () => closeKeyboard(false));
  // The ⌨ button beside a field types into that field.
  document.addEventListener("click", (event) => {
    const button = event.target instanceof Element ? event.target.closest(".keyboard-btn[data-keyboard-target]") : null;
    const field = button && byId(button.dataset.keyboardTarget);
    if (field) openKeyboard(field);
  });
}
