// Before a save or export writes the main list, the user sees what it will differ in from the file on
// disk (what the receiver-safe preparation removes or moves included), and saves or cancels.
import { compareLists } from "../workspace/list_compare.js";
import { savedCopy } from "../workspace/saved_copy.js";
import { isLongList } from "../workspace/models.js";
import { L } from "./language.js";
import { page } from "./port.js";
import { cancelError } from "./native_save.js";
import { readReferenceList } from "./reference_list.js";

// `written()`: the plain data of the list as it will be written, read only when there is a file on disk
// to compare with. A cancel is an AbortError, the quiet end of a save.
export async function reviewSave(written) {
  const copy = savedCopy();
  if (!copy) return;
  await page.progress(L("Comparing with the file on disk…", "جارٍ المقارنة مع الملف على القرص…"), isLongList());
  const disk = copy.snapshot ?? (await readReferenceList(new File([copy.blob], copy.name))).snapshot;
  const result = compareLists(disk, written());
  if (!(await page.reviewSave({ name: copy.name, result }))) throw cancelError();
}
