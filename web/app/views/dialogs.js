// The two general dialogs: a confirmation (yes/no, or with a second way on) and the start-position prompt.
import { L } from "../commands/language.js";
import { waitingForUser } from "./feedback.js";

// The status line while a question waits.
const asking = (question) => waitingForUser(() => L("Waiting for your answer…", "بانتظار إجابتك…"), question);

const byId = (id) => document.getElementById(id);

export function openModal(id) {
  const modal = byId(id);
  modal.classList.add("open");
  modal.setAttribute("aria-hidden", "false");
}

export function closeModal(id) {
  const modal = byId(id);
  modal.classList.remove("open");
  modal.setAttribute("aria-hidden", "true");
}

export function isModalOpen(id) {
  return byId(id)?.classList.contains("open") ?? false;
}

// The callers waiting for the confirm and position dialogs; the confirm caller with what each button answers.
let confirmRequest = null;
let positionResolve = null;

// A newer request takes the dialog over; only the newest caller gets an answer. Without `altLabel`
// the second way on stays hidden.
function askConfirm(title, text, { okLabel, altLabel = "", cancelLabel, primary }, answers) {
  return asking(new Promise((resolve) => {
    confirmRequest = { resolve, answers };
    byId("confirmTitle").textContent = title;
    byId("confirmText").textContent = text;
    const ok = byId("confirmOk");
    ok.textContent = okLabel;
    ok.classList.toggle("primary", primary);
    ok.classList.toggle("danger", !primary);
    const alt = byId("confirmAlt");
    alt.textContent = altLabel;
    alt.hidden = !altLabel;
    byId("confirmCancel").textContent = cancelLabel;
    openModal("confirmModal");
    // The safe answer has the focus, so a stray Enter does not destroy anything.
    byId("confirmCancel").focus();
  }));
}

export function confirmAction(title, text, { okLabel = L("Confirm", "تأكيد"), cancelLabel = L("Cancel", "إلغاء"), primary = false } = {}) {
  return askConfirm(title, text, { okLabel, cancelLabel, primary }, { ok: true, cancel: false });
}

// "Save", "Discard" or "Cancel": the first way on is the primary one, the second the dangerous one.
export function chooseAction(title, text, { okLabel, altLabel, cancelLabel = L("Cancel", "إلغاء") }) {
  return askConfirm(title, text, { okLabel, altLabel, cancelLabel, primary: true }, { ok: "ok", alt: "alt", cancel: "cancel" });
}

// Closes the dialog with the answer of a button: "ok", "alt" or "cancel".
export function closeConfirm(button) {
  closeModal("confirmModal");
  const request = confirmRequest;
  confirmRequest = null;
  request?.resolve(request.answers[button]);
}

// The whole part of a number or numeric text; NaN for anything else.
function wholeNumber(value) {
  const n = typeof value === "number" ? value : Number.parseFloat(String(value ?? ""));
  return Number.isFinite(n) ? Math.trunc(n) : NaN;
}

function clamp(n, low, high) {
  return Math.max(low, Math.min(n, high));
}

// The field's bounds; the lower bound wins when a caller passes bounds that cross.
function fieldBounds(input) {
  const low = Math.max(1, wholeNumber(input.min) || 1);
  const high = wholeNumber(input.max);
  return { low, high: Number.isFinite(high) ? high : low };
}

function typedStart(input) {
  const { low, high } = fieldBounds(input);
  const typed = wholeNumber(input.value);
  return clamp(Number.isNaN(typed) ? low : typed, low, high);
}

let positionRequest = { count: 1, total: 1 };

function positionHintText(start, { count, total }, { low, high }) {
  if (count > 1) {
    const end = Math.min(start + count - 1, total);
    return L(
      `The ${count} selected channels will occupy positions ${start}–${end} in their current order.`,
      `ستشغل القنوات المحددة وعددها ${count} المواقع ${start}–${end} بترتيبها الحالي.`,
    );
  }
  return L(`Allowed position: ${low}–${high}.`, `الموقع المسموح: ${low}–${high}.`);
}

function refreshPositionHint() {
  const input = byId("positionInput");
  byId("positionHint").textContent = positionHintText(typedStart(input), positionRequest, fieldBounds(input));
}

export function requestFavoritePosition({
  title = L("Move selected channels", "نقل القنوات المحددة"),
  text = L("Enter the first position for the selected channel(s).", "أدخل الموقع الأول للقناة أو القنوات المحددة."),
  value = 1,
  count = 1,
  min = 1,
  max = 1,
  total = max,
} = {}) {
  return asking(new Promise((resolve) => {
    positionResolve = resolve;
    positionRequest = { count, total };
    byId("positionTitle").textContent = title;
    byId("positionText").textContent = text;
    const input = byId("positionInput");
    input.min = String(Math.max(1, min));
    input.max = String(Math.max(min, max));
    const { low, high } = fieldBounds(input);
    const start = wholeNumber(value);
    input.value = String(clamp(Number.isNaN(start) ? low : start, low, high));
    refreshPositionHint();
    openModal("positionModal");
    setTimeout(() => {
      input.focus();
      input.select();
    }, 60);
  }));
}

export function closePosition(apply) {
  closeModal("positionModal");
  const resolve = positionResolve;
  if (!resolve) return;
  positionResolve = null;
  resolve(apply ? typedStart(byId("positionInput")) : null);
}

export function bindDialogs() {
  byId("confirmCancel").addEventListener("click", () => closeConfirm("cancel"));
  byId("confirmAlt").addEventListener("click", () => closeConfirm("alt"));
  byId("confirmOk").addEventListener("click", () => closeConfirm("ok"));
  byId("positionCancel").addEventListener("click", () => closePosition(false));
  byId("positionApply").addEventListener("click", () => closePosition(true));
  const input = byId("positionInput");
  input.addEventListener("input", refreshPositionHint);
  input.addEventListener("keydown", (event) => {
    if (event.key !== "Enter" && event.key !== "Escape") return;
    event.preventDefault();
    closePosition(event.key === "Enter");
  });
}
