// Form fields of the editors and the rules that keep typing inside them.
import { esc } from "./markup.js";
import { L } from "../commands/language.js";

// `options` are values shown as they are, or [value, label] pairs.
export function fieldHtml(id, label, value, { full = false, keyboard = false, type = "text", options = null, disabled = false } = {}) {
  const text = String(value ?? "");
  const off = disabled ? " disabled" : "";
  let control;
  if (options) {
    const items = options
      .map((option) => {
        const [choice, shown] = Array.isArray(option) ? option : [option, option];
        return `<option value="${esc(choice)}"${String(choice) === text ? " selected" : ""}>${esc(shown)}</option>`;
      })
      .join("");
    control = `<select id="${esc(id)}"${off}>${items}</select>`;
  } else {
    control = `<input id="${esc(id)}" type="${esc(type)}" value="${esc(text)}" autocomplete="off" spellcheck="false"${off}>`;
    if (keyboard) {
      const tip = esc(L("Application keyboard, Emoji and Flags", "لوحة مفاتيح التطبيق والرموز التعبيرية والأعلام"));
      control = `<div class="field-with-keyboard">${control}<button type="button" class="keyboard-btn" data-keyboard-target="${esc(id)}" title="${tip}" aria-label="${tip}"${off}>⌨</button></div>`;
    }
  }
  return `<div class="field${full ? " full" : ""}"><label for="${esc(id)}">${esc(label)}</label>${control}</div>`;
}

// An enabled control that takes typing or a choice.
export function isWritableField(element) {
  if (!(element instanceof Element) || !element.matches("input, textarea, select")) return false;
  if (element.disabled || element.readOnly) return false;
  return !(element.matches("input") && element.type === "file");
}

export function isTextEntryTarget(target) {
  if (!(target instanceof Element)) return false;
  return Boolean(target.closest('input:not([type="file"]), textarea, select')) || target.isContentEditable;
}

const boundFields = new WeakSet();

// Editor fields keep their keys to themselves, so page shortcuts never act on what is typed.
// (Taking the focus on a press is the page-wide rule in keys.js.)
export function bindKeyboardButtons(root = document) {
  for (const element of root.querySelectorAll("input, textarea, select")) {
    if (boundFields.has(element) || !isWritableField(element)) continue;
    boundFields.add(element);
    element.addEventListener("keydown", (event) => event.stopPropagation());
  }
}
