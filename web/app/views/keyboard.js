// The entry point for typing a name: a plain text prompt, answered with the text or null when cancelled.
import { L } from "../commands/language.js";
import { closeModal, openModal } from "./dialogs.js";

const byId = (id) => document.getElementById(id);
let answer = null;

function build(modal) {
  modal.innerHTML =
    `<div class="dialog"><h3 id="keyboardTitle"></h3>` +
    `<input id="keyboardInput" type="text" autocomplete="off" spellcheck="false">` +
    `<div class="dialog-actions"><button type="button" id="keyboardCancel" class="btn"></button>` +
    `<button type="button" id="keyboardApply" class="btn primary"></button></div></div>`;
  byId("keyboardCancel").addEventListener("click", () => closeKeyboard(false));
  byId("keyboardApply").addEventListener("click", () => closeKeyboard(true));
  byId("keyboardInput").addEventListener("keydown", (event) => {
    event.stopPropagation();
    if (event.key !== "Enter" && event.key !== "Escape") return;
    event.preventDefault();
    closeKeyboard(event.key === "Enter");
  });
}

export function closeKeyboard(apply) {
  closeModal("keyboardModal");
  const resolve = answer;
  answer = null;
  resolve?.(apply ? byId("keyboardInput").value : null);
}

export function openKeyboard({ title, value = "" }) {
  const modal = byId("keyboardModal");
  if (!byId("keyboardInput")) build(modal);
  answer?.(null);
  byId("keyboardTitle").textContent = title;
  byId("keyboardCancel").textContent = L("Cancel", "إلغاء");
  byId("keyboardApply").textContent = L("Apply", "تطبيق");
  const input = byId("keyboardInput");
  input.value = value;
  openModal("keyboardModal");
  setTimeout(() => {
    input.focus();
    input.select();
  }, 60);
  return new Promise((resolve) => (answer = resolve));
}

// The ⌨ button beside a field types into that field.
export function bindKeyboardEntry() {
  document.addEventListener("click", async (event) => {
    const button = event.target instanceof Element ? event.target.closest(".keyboard-btn[data-keyboard-target]") : null;
    const field = button && byId(button.dataset.keyboardTarget);
    if (!field) return;
    const label = document.querySelector(`label[for="${CSS.escape(field.id)}"]`)?.textContent ?? "";
    const typed = await openKeyboard({ title: label, value: field.value });
    if (typed === null) return;
    field.value = typed;
    field.dispatchEvent(new Event("input", { bubbles: true }));
  });
}
