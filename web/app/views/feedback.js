// The toast and the status line, used by every part of the page. A message is a text, or a function that
// gives it in the page's current language.
import { said } from "../commands/language.js";

let hideTimer = null;

export function toast(message, ms = 2600) {
  const box = document.getElementById("toast");
  if (!box) return;
  box.textContent = said(message);
  box.classList.add("show");
  // One toast at a time: a newer message replaces the older and restarts the clock.
  if (hideTimer) clearTimeout(hideTimer);
  hideTimer = setTimeout(() => {
    hideTimer = null;
    box.classList.remove("show");
  }, ms);
}

// The last message of each line: a change of language says it again.
const lastSaid = new Map();

function say(id, message) {
  const line = document.getElementById(id);
  if (!line) return null;
  lastSaid.set(id, message);
  line.textContent = said(message);
  return line;
}

export function sayAgainInLanguage() {
  for (const [id, message] of lastSaid) document.getElementById(id).textContent = said(message);
}

// The tone colours the dot beside the line: "ok" (done or ready), "busy", "idle" (cancelled) or "error".
// A new line ends the steps the bar showed.
export function status(message, tone = "ok") {
  const line = say("statusText", message);
  if (!line) return;
  line.parentElement.dataset.tone = tone;
  const bar = document.getElementById("statusProgress");
  if (bar) bar.hidden = true;
}

// The line a wait for the user replaced: a second wait while the first is open keeps the first one's.
let beforeWaiting = null;

// While `answer` waits for the user, the status line says what is waited for; once answered, the line
// it replaced comes back, unless something else has been said meanwhile.
export async function waitingForUser(message, answer) {
  const line = document.getElementById("statusText");
  if (!line) return answer;
  const waiting = said(message);
  if (line.textContent !== waiting) beforeWaiting = { message: lastSaid.get("statusText") ?? line.textContent, tone: line.parentElement.dataset.tone };
  status(message, "idle");
  try {
    return await answer;
  } finally {
    if (lastSaid.get("statusText") === message && beforeWaiting) status(beforeWaiting.message, beforeWaiting.tone);
  }
}

// Work that runs for a while without giving the page back: the line is shown before it starts, with a
// bar halfway through step `at` when the work is one of `of` known steps.
export async function progress(message, long, step) {
  status(message, "busy");
  const bar = document.getElementById("statusProgress");
  if (bar && step) {
    bar.max = step.of;
    bar.value = step.at - 0.5;
    bar.hidden = false;
  }
  if (long) await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

export function validationLine(message) {
  say("validationState", message);
}

// The button says what it is doing while `work` runs, and `label()` again after.
export async function whileBusy(button, busyText, label, work) {
  button.disabled = true;
  button.textContent = busyText;
  try {
    await work();
  } finally {
    button.disabled = false;
    button.textContent = label();
  }
}
