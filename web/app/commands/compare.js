// Comparing the open list with another, and ordering the open list like it, in one undo step.
import { state } from "../workspace/state.js";
import { L } from "./language.js";
import { page } from "./port.js";
import { openingFileSelector } from "./platform_texts.js";
import { refuse, requireWorkspace } from "./preconditions.js";
import { openListSnapshot } from "../workspace/list_snapshot.js";
import { compareLists } from "../workspace/list_compare.js";
import { orderLike } from "../workspace/order_like.js";
import { recordStep } from "../workspace/history.js";
import { markDirty, rebuildModels } from "../workspace/models.js";
import { pickReferenceList } from "./reference_list.js";

export function compareWithReference(reference) {
  return compareLists(openListSnapshot(), reference.snapshot);
}

// The other list chosen in the open dialog and compared; null when nothing was compared.
export async function compareWith() {
  if (!requireWorkspace(L("compare lists", "مقارنة القوائم"))) return null;
  page.status(openingFileSelector, "busy");
  try {
    const reference = await pickReferenceList();
    if (!reference) return void page.status(() => L("File selection cancelled", "تم إلغاء اختيار الملف"), "idle");
    const result = compareWithReference(reference);
    page.status(() => L(`Compared with ${reference.name}`, `تمت المقارنة مع ${reference.name}`));
    return { reference, result };
  } catch (error) {
    page.notify(L("Compare failed: ", "فشلت المقارنة: ") + error.message, 6500);
    page.status(() => L("Compare failed: ", "فشلت المقارنة: ") + error.message, "error");
    return null;
  }
}

// Answers the comparison made before ordering, with what the ordering did.
export function orderLikeReference(reference, { others = "after", names = false, groups = false } = {}) {
  if (!requireWorkspace(L("order the list", "ترتيب القائمة"))) return null;
  const result = compareWithReference(reference);
  if (!result.channelPairs.length) return void refuse(L("No channel of the open list is in the other list", "لا توجد قناة من القائمة المفتوحة في القائمة الأخرى"));
  const done = recordStep(() => L(`Order like ${reference.name}`, `ترتيب مثل ${reference.name}`), () =>
    orderLike(result.channelPairs, { others, names, groups, sharedGroups: new Set(reference.snapshot.groups.map((group) => group.name)) }),
  );
  const unmatched = result.channels.onlyA.length;
  const missing = result.channels.onlyB.length;
  const summary = () =>
    L(
      `Ordered like ${reference.name}: ${result.channelPairs.length} matched, ${done.moved} moved, ${done.renamed} renamed, ${done.regrouped} regrouped; ${unmatched} without a match here, ${missing} of the other list not here`,
      `رُتبت مثل ${reference.name}: ${result.channelPairs.length} متطابقة، ${done.moved} نُقلت، ${done.renamed} أعيدت تسميتها، ${done.regrouped} تغيرت مجموعاتها؛ ${unmatched} بلا مطابقة هنا، ${missing} من القائمة الأخرى ليست هنا`,
    );
  if (done.moved || done.renamed || done.regrouped) markDirty((done.renamed || done.regrouped) && state.favDoc ? "both" : "channel", summary);
  rebuildModels();
  page.notify(summary, 7000);
  return { result, ...done };
}
