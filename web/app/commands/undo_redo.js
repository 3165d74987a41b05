// Undo and redo from the buttons and keys: each plays one step and says which.
import { L, said } from "./language.js";
import { page } from "./port.js";
import { redoStep, undoStep } from "../workspace/history.js";

// A snapshot that cannot be read back leaves the workspace and both stacks untouched.
function stepWith(move) {
  try {
    return move();
  } catch (error) {
    page.notify(error.message, 6000);
    return undefined;
  }
}

export function undo() {
  const snapshot = stepWith(undoStep);
  if (snapshot === undefined) return;
  if (!snapshot) return void page.notify(L("Nothing to undo", "لا يوجد ما يمكن التراجع عنه"));
  page.notify(L("Undo: ", "تراجع: ") + said(snapshot.label));
}

export function redo() {
  const snapshot = stepWith(() => redoStep(() => L("Redo", "إعادة")));
  if (snapshot === undefined) return;
  if (!snapshot) return void page.notify(L("Nothing to redo", "لا يوجد ما يمكن إعادته"));
  page.notify(L("Redo applied", "تمت الإعادة"));
}
