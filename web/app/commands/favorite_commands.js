// The Favorites view's editing flows: each refuses with a message and changes nothing, or makes one
// undo step, marks what it changed, brings the models up to date and says what it did.
import { state } from "../workspace/state.js";
import { L, plural } from "./language.js";
import { page } from "./port.js";
import { refuse } from "./preconditions.js";
import { refusesUnstorableName, storable } from "./storable_names.js";
import { recordStep } from "../workspace/history.js";
import { markDirty, rebuildModels } from "../workspace/models.js";
import { currentModels } from "../workspace/model_updates.js";
import { clearSelection, selectNodes } from "../workspace/selection.js";
import { groupRecordCounts, selectedFavCurrentModels, sortedFavoriteGroups } from "../workspace/favorite_order.js";
import {
  addGroup,
  addToGroup,
  deleteGroup,
  existingFavoriteConflicts,
  existingFavoriteRecords,
  moveToGroup,
  orderGroupRecords,
  orderGroups,
  removeRecords,
  renameGroup,
} from "../workspace/favorite_edits.js";

// After a change: the group current again, found by its element, else by its number; the models'
// rebuild draws the view.
function done(kind, message, toast, group, ms) {
  markDirty(kind, message);
  rebuildModels({ select: { group } });
  page.notify(toast, ms);
}

// One per service, in list order (TV, then radio).
function mainModelsOf(nodes) {
  currentModels();
  const wanted = new Set(nodes);
  const seen = new Set();
  return [...state.tv, ...state.radio].filter((model) => wanted.has(model.node) && !seen.has(model.key) && seen.add(model.key));
}

function favoriteModelsOf(nodes) {
  currentModels();
  const wanted = new Set(nodes);
  return state.favChannels.filter((model) => wanted.has(model.node));
}

// Whether the user wants the group's records that are the same favourite as the selected channels
// (`existing`, each once) moved to its end; no question without them.
export async function confirmFavoriteDuplicates(existing, group) {
  if (!existing.length) return false;
  const u = existing.length;
  const listed = existing.slice(0, 3).map((model) => `${model.name} (${model.angle})`).join(", ") + (u > 3 ? L(` and ${u - 3} more`, ` و${u - 3} أخرى`) : "");
  return page.confirm(
    L("Channel already exists in this favorite group", "القناة موجودة بالفعل في مجموعة المفضلة هذه"),
    L(
      `${u} selected channel${u === 1 ? " is" : "s are"} already in “${group.name}” as the same service: ${listed}. The receiver cannot safely store a second identical record in the same group. Move the existing channel to the end of this group instead? Other services of the same name are different channels.`,
      `${u} من القنوات المحددة موجودة بالفعل في “${group.name}” كالخدمة نفسها: ${listed}. لا يستطيع الجهاز تخزين سجل ثانٍ مطابق في المجموعة نفسها بأمان. هل تريد نقل القناة الموجودة إلى نهاية هذه المجموعة بدلاً من ذلك؟ الخدمات الأخرى التي تحمل الاسم نفسه قنوات مختلفة.`,
    ),
    { okLabel: L("Move existing to end", "نقل الموجودة إلى النهاية"), cancelLabel: L("Keep existing position", "إبقاء الموقع الحالي"), primary: true },
  );
}

const allExist = (group) => refuse(L(`All selected channels already exist in ${group.name}`, `كل القنوات المحددة موجودة بالفعل في ${group.name}`));

// Main-list channels (by their nodes) added to the end of a group.
// `before`: a record of the group the new ones of its list go before, instead of the group's end.
export async function addAvailableNodesToGroup(nodes, group, { before = null } = {}) {
  if (!nodes?.length || !group) return null;
  const models = mainModelsOf(nodes);
  const conflicts = existingFavoriteConflicts(models, group);
  const moveExisting = await confirmFavoriteDuplicates(existingFavoriteRecords(conflicts, group), group);
  const added = models.length - conflicts.length;
  if (!added && !moveExisting) return allExist(group);
  const moved = recordStep(() => L(`Add ${added} ${plural(added, "channel", "channels")} to ${group.name}`, `إضافة ${added} قناة إلى ${group.name}`), () => addToGroup(models, conflicts, group, moveExisting, before));
  const what = () => L(`${added} channel(s) added to ${group.name}`, `تمت إضافة ${added} قناة إلى ${group.name}`);
  const tail = () => (moved ? L(` · ${moved} existing moved to end`, ` · نُقلت ${moved} موجودة إلى النهاية`) : conflicts.length ? L(" · existing channels kept", " · أُبقيت القنوات الموجودة") : "");
  done("both", what, () => what() + tail(), group, 4600);
  return added;
}

// Favourite records (by their nodes) moved to the end of another group.
export async function moveFavNodesToGroup(nodes, group) {
  if (!nodes?.length || !group) return null;
  const models = favoriteModelsOf(nodes);
  const conflicts = existingFavoriteConflicts(models, group, new Set(nodes));
  const merge = await confirmFavoriteDuplicates(existingFavoriteRecords(conflicts, group, new Set(nodes)), group);
  const count = models.length - conflicts.length;
  if (!count && !merge) return allExist(group);
  const merged = recordStep(() => L(`Move ${count} favorite ${plural(count, "channel", "channels")}`, `نقل ${count} قناة مفضلة`), () => moveToGroup(models, conflicts, group, merge));
  clearSelection("favCurrent");
  const tail = () =>
    merged
      ? L(` · ${merged} merged with existing channels`, ` · دُمجت ${merged} مع القنوات الموجودة`)
      : conflicts.length
        ? L(" · existing channels skipped", " · تُخطيت القنوات الموجودة")
        : "";
  done("both", () => L(`${count} favorite occurrence(s) moved`, `تم نقل ${count} عنصر مفضلة`), () => L(`${count} moved to ${group.name}`, `نُقلت ${count} إلى ${group.name}`) + tail(), group);
  return count;
}

// The current group's records (as shown in `sort`) moved as a block to a position asked for; answers the
// target or null.
export async function moveSelectedFavoriteChannelsToPosition({ nodes = state.selectedFavCurrentNodes, currentPosition = null, sort = "original" } = {}) {
  const group = state.selectedFavGroup;
  if (!group) return refuse(L("Select a favorite group first", "اختر مجموعة مفضلة أولاً"));
  const shown = selectedFavCurrentModels(group, sort);
  const wanted = new Set(nodes);
  const chosen = shown.filter((model) => wanted.has(model.node));
  if (!chosen.length) return refuse(L("Select one or more favorite channels", "اختر قناة مفضلة أو أكثر"));
  const type = chosen[0].type;
  if (chosen.some((model) => model.type !== type)) {
    return refuse(L("Select TV channels or Radio channels separately when moving by position.", "اختر قنوات التلفاز أو الراديو كلاً على حدة عند النقل حسب الموقع."), 4600);
  }
  const list = shown.filter((model) => model.type === type);
  const first = shown.indexOf(list[0]) + 1;
  const lastStart = Math.max(first, first + list.length - chosen.length);
  const initial = currentPosition ?? shown.indexOf(chosen[0]) + 1;
  const n = chosen.length;
  const target = await page.askPosition({
    title: n === 1 ? L("Move channel to position", "نقل القناة إلى موقع") : L("Move selected channels to position", "نقل القنوات المحددة إلى موقع"),
    text: L(
      `Enter the first position inside “${group.name}”. The selected channels keep their current relative order.`,
      `أدخل أول موقع داخل “${group.name}”. تحافظ القنوات المحددة على ترتيبها النسبي الحالي.`,
    ),
    value: initial,
    count: n,
    min: first,
    max: lastStart,
    total: first + list.length - 1,
  });
  if (target === null || target === undefined) return null;
  const at = Math.max(0, Math.min(target - first, list.length - n));
  const order = list.filter((model) => !wanted.has(model.node));
  order.splice(at, 0, ...chosen);
  recordStep(() => L(`Move ${n} favorite channel(s) to position ${target}`, `نقل ${n} قناة مفضلة إلى الموقع ${target}`), () => orderGroupRecords(group, type, order));
  selectNodes("favCurrent", chosen.map((model) => model.node));
  page.showPosition("fav", target);
  done(
    "fav",
    () => L(`${n} channel(s) moved to position ${target} inside ${group.name}`, `تم نقل ${n} قناة إلى الموقع ${target} داخل ${group.name}`),
    () => n === 1
      ? L(`Channel moved to position ${target}`, `تم نقل القناة إلى الموقع ${target}`)
      : L(`${n} channels moved to positions ${target}–${target + n - 1}`, `تم نقل ${n} قناة إلى المواقع ${target}–${target + n - 1}`),
    group,
  );
  return target;
}

export function applyFavoriteGroupViewOrder(mode) {
  if (mode === "original") return refuse(L("Choose a favorite group sort first", "اختر ترتيب مجموعات المفضلة أولاً"));
  const sorted = sortedFavoriteGroups(mode);
  const group = state.selectedFavGroup;
  recordStep(() => L("Apply favorite group sort", "تطبيق ترتيب مجموعات المفضلة"), () => orderGroups(sorted));
  const message = () => L("Favorite group order applied", "تم تطبيق ترتيب مجموعات المفضلة");
  done("both", message, message, group);
}

export function applyFavoriteCurrentViewOrder(sort) {
  const group = state.selectedFavGroup;
  if (!group) return refuse(L("Select a favorite group first", "اختر مجموعة مفضلة أولاً"));
  if (sort === "original") return refuse(L("Choose a favorite channel sort first", "اختر ترتيب قنوات المفضلة أولاً"));
  const shown = selectedFavCurrentModels(group, sort);
  recordStep(() => L("Apply favorite channel sort", "تطبيق ترتيب قنوات المفضلة"), () => {
    for (const type of ["tv", "radio"]) {
      const records = shown.filter((model) => model.type === type);
      if (records.length) orderGroupRecords(group, type, records);
    }
  });
  done(
    "fav",
    () => L(`Sorted ${shown.length} ${plural(shown.length, "channel", "channels")} inside ${group.name}`, `تم ترتيب ${shown.length} قناة داخل ${group.name}`),
    () => L("Favorite channel order applied", "تم تطبيق ترتيب قنوات المفضلة"),
    group,
  );
}

export function addFavGroup() {
  // The star only where the file can store it.
  const name = (n) => [`⭐ NEW FAVORITE ${n}`, `NEW FAVORITE ${n}`].find(storable);
  const node = recordStep(() => L("Add favorite group", "إضافة مجموعة مفضلة"), () => addGroup(name));
  clearSelection("favCurrent");
  done("both", () => L("Favorite group added and synchronized", "تمت إضافة مجموعة المفضلة ومزامنتها"), () => L("Favorite group added", "تمت إضافة مجموعة المفضلة"), { node });
}

export async function renameFavGroup() {
  const group = state.selectedFavGroup;
  if (!group) return refuse(L("Select a favorite group", "اختر مجموعة مفضلة"));
  const typed = await page.askText({ title: L("Rename favorite group", "إعادة تسمية مجموعة المفضلة"), value: group.name });
  const name = typed?.trim();
  if (!name || name === group.name || refusesUnstorableName(name)) return null;
  recordStep(() => L("Rename favorite group", "إعادة تسمية مجموعة المفضلة"), () => renameGroup(group, name));
  done("both", () => L("Favorite group renamed in both XML files", "تمت إعادة تسمية مجموعة المفضلة في ملفي XML"), () => L("Favorite group renamed", "تمت إعادة تسمية مجموعة المفضلة"), group);
  return name;
}

export async function deleteFavGroup() {
  const group = state.selectedFavGroup;
  if (!group) return refuse(L("Select a favorite group", "اختر مجموعة مفضلة"));
  const count = groupRecordCounts().get(group.number) ?? 0;
  const confirmed = await page.confirm(
    L("Delete favorite group", "حذف مجموعة المفضلة"),
    L(`Delete “${group.name}” and its ${count} channel(s)?`, `حذف “${group.name}” وقنواتها وعددها ${count}؟`),
  );
  if (!confirmed) return null;
  recordStep(() => L("Delete favorite group", "حذف مجموعة المفضلة"), () => deleteGroup(group));
  clearSelection("favCurrent");
  markDirty("both", () => L("Favorite group deleted and both XML files synchronized", "تم حذف مجموعة المفضلة ومزامنة ملفي XML"));
  rebuildModels({ keepSelection: false });
  page.notify(L("Favorite group deleted", "تم حذف مجموعة المفضلة"));
  return true;
}

export async function removeSelectedFavChannels() {
  const nodes = Array.from(state.selectedFavCurrentNodes).filter((node) => node.parentNode);
  if (!nodes.length) return refuse(L("Select favorite channels to remove", "اختر قنوات المفضلة لإزالتها"));
  const confirmed = await page.confirm(
    L("Remove favorite channels", "إزالة قنوات المفضلة"),
    L(`Remove ${nodes.length} selected channel(s) from this group?`, `إزالة ${nodes.length} قناة محددة من هذه المجموعة؟`),
  );
  if (!confirmed) return null;
  const group = state.selectedFavGroup;
  recordStep(() => L(`Remove ${nodes.length} favorite ${plural(nodes.length, "channel", "channels")}`, `إزالة ${nodes.length} قناة مفضلة`), () => removeRecords(nodes));
  clearSelection("favCurrent");
  done("both", () => L("Favorite channels removed from both XML files", "تمت إزالة قنوات المفضلة من ملفي XML"), () => L("Favorite channels removed", "تمت إزالة قنوات المفضلة"), group);
  return true;
}
