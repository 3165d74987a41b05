// Before a save or export writes the main list, the user sees what it will differ in from the file on
// disk (what the receiver-safe preparation removes or moves included), and saves or cancels.
import { comparingLists } from "../workspace/list_compare.js";
import { savedCopyName, savedSnapshot } from "../workspace/saved_copy.js";
import { isLongList } from "../workspace/models.js";
import { L } from "./language.js";
import { page } from "./port.js";
import { cancelError } from "./native_save.js";
import { inSteps } from "./save_steps.js";

// `written`: the plain data of the list as it will be written; `note` says what the save itself changes,
// and why. A cancel is an AbortError, the quiet end of a save.
export async function reviewSave(written, note = "") {
  const name = savedCopyName();
  if (name === null) return;
  await page.progress(() => L("Comparing with the file on disk…", "جارٍ المقارنة مع الملف على القرص…"), isLongList());
  const saved = await inSteps(savedSnapshot());
  const result = await inSteps(comparingLists(saved, written));
  if (!(await page.reviewSave({ name, result, note }))) throw cancelError();
}
