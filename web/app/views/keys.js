// Page-wide keys, the focus rule and the question before leaving with unsaved changes.
import { state } from "../workspace/state.js";
import { closeConfirm, closePosition, isModalOpen } from "./dialogs.js";
import { isWritableField } from "./fields.js";
import { saveAll } from "../formats/save.js";

function closeOnEscape() {
  if (isModalOpen("positionModal")) closePosition(false);
  if (isModalOpen("confirmModal")) closeConfirm(false);
}

function onKey(event) {
  if (event.key === "Escape") closeOnEscape();
  if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "s") {
    event.preventDefault();
    saveAll();
  }
}

// The embedded browser does not always move the focus on a press; do it after the page's own handlers.
function onPointerDown(event) {
  const field = event.target instanceof Element ? event.target.closest("input, textarea, select") : null;
  if (field && isWritableField(field)) setTimeout(() => field.focus(), 0);
}

function onLeave(event) {
  if (!state.dirty) return;
  event.preventDefault();
  event.returnValue = "";
}

export function bindPageKeys() {
  document.addEventListener("keydown", onKey);
  document.addEventListener("pointerdown", onPointerDown, true);
  window.addEventListener("beforeunload", onLeave);
}
