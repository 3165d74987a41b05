// Closing the application window over unsaved changes: the host learns whether the lists hold
// any, and puts the window's close to the page, which asks the user to save, discard or cancel.
import { state } from "../workspace/state.js";
import { onWorkspace } from "../workspace/events.js";
import { L } from "./language.js";
import { answerWindowClose, tellUnsaved, waitForWindowClose } from "./host_api.js";
import { page } from "./port.js";
import { saveAll } from "./save.js";

// What the host was last told. One report at a time, so that an older one never arrives last.
let reported = false;
let reporting = false;

async function reportUnsaved() {
  if (reporting) return;
  reporting = true;
  try {
    while (reported !== state.dirty) {
      const unsaved = state.dirty;
      const reply = await tellUnsaved(unsaved).catch(() => ({ ok: false }));
      if (!reply.ok) return;
      reported = unsaved;
    }
  } finally {
    reporting = false;
  }
}

// Whether the window may close once the user was asked; only a save that leaves nothing unsaved
// counts (a cancelled or failed save does not, nor one with changes made meanwhile).
async function closeAfterAsking() {
  const choice = await page.choose(
    L("Close the window", "إغلاق النافذة"),
    L(
      "The lists have unsaved changes. Save them before closing?",
      "في القوائم تغييرات غير محفوظة. هل تريد حفظها قبل الإغلاق؟",
    ),
    { okLabel: L("Save", "حفظ"), altLabel: L("Discard", "تجاهل"), cancelLabel: L("Cancel", "إلغاء") },
  );
  if (choice === "alt") return true;
  if (choice !== "ok") return false;
  await saveAll();
  return !state.dirty;
}

// The window asked to close: without unsaved changes it does at once.
export async function answerCloseRequest() {
  const close = !state.dirty || (await closeAfterAsking());
  await answerWindowClose(close).catch(() => {});
}

const waitForClose = () => waitForWindowClose().catch(() => ({ ok: false }));

// For the page shown in the application window, while it lives. Ends when another page listens
// instead or the program ends.
export async function listenForWindowClose() {
  onWorkspace("flags-changed", reportUnsaved);
  onWorkspace("workspace-reset", reportUnsaved);
  reportUnsaved();
  for (let wait = waitForClose(); ; ) {
    const reply = await wait;
    if (!reply.ok || !reply.close) return;
    // Listening again before answering, so that after a cancel the page never looks gone to the host.
    wait = waitForClose();
    answerCloseRequest();
  }
}
