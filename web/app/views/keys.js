// Page-wide keys, the focus rule and the question before leaving with unsaved changes.
import { state } from "../workspace/state.js";
import { closeConfirm, closePosition, isModalOpen } from "./dialogs.js";
import { closeKeyboard } from "./keyboard.js";
import { isTextEntryTarget, isWritableField } from "./fields.js";
import { redo, undo } from "../commands/undo_redo.js";
import { saveAll } from "../commands/save.js";
import { currentView } from "./navigation.js";
import { selectAllChannels } from "./channels_view.js";
import { changeUiZoom, resetUiZoom } from "./zoom.js";
import { dismissUpdateModal } from "./update_dialog.js";
import { closeSaveReview } from "./save_review_dialog.js";
import { closePiconEditor } from "./picon_editor.js";

// Ctrl with "+", "=", "-" or "0" zooms the frame, never the browser's page.
const zoomIn = () => changeUiZoom(5);
const ZOOM_KEYS = new Map([["+", zoomIn], ["=", zoomIn], ["-", () => changeUiZoom(-5)], ["0", resetUiZoom]]);

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo; in a text field they keep the field's own meaning,
// and while a dialog asks something the lists must not change under it.
function historyKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey) return null;
  const key = event.key.toLowerCase();
  if (key === "z") return event.shiftKey ? redo : undo;
  if (key === "y" && !event.shiftKey) return redo;
  return null;
}

function closeOnEscape() {
  if (isModalOpen("keyboardModal")) closeKeyboard(false);
  if (isModalOpen("positionModal")) closePosition(false);
  if (isModalOpen("confirmModal")) closeConfirm("cancel");
  closeSaveReview(false);
  if (isModalOpen("piconEditorModal")) closePiconEditor();
  dismissUpdateModal();
}

// Ctrl+A in the channels view selects the table's rows, unless the keys go to a field or a dialog.
function selectAllKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.key.toLowerCase() !== "a" || currentView() !== "channels") return false;
  if (isTextEntryTarget(event.target) || isModalOpen("keyboardModal")) return false;
  event.preventDefault();
  selectAllChannels();
  return true;
}

function onKey(event) {
  const zoom = (event.ctrlKey || event.metaKey) && ZOOM_KEYS.get(event.key);
  if (zoom) {
    event.preventDefault();
    zoom();
    return;
  }
  if (event.key === "Escape") closeOnEscape();
  if (selectAllKey(event)) return;
  if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "s") {
    event.preventDefault();
    saveAll();
    return;
  }
  const step = historyKey(event);
  if (!step || isTextEntryTarget(event.target) || ["confirmModal", "positionModal", "keyboardModal"].some(isModalOpen)) return;
  event.preventDefault();
  step();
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
