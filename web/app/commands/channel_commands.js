// The channel list's editing flows: each refuses with a message and changes nothing, or makes one undo
// step, marks what it changed, brings the models up to date and says what it did.
import { state } from "../workspace/state.js";
import { L, plural } from "./language.js";
import { page } from "./port.js";
import { refuse } from "./preconditions.js";
import { recordStep } from "../workspace/history.js";
import { markDirty, rebuildModels } from "../workspace/models.js";
import { listedModel } from "../workspace/channel_models.js";
import { currentModels } from "../workspace/model_updates.js";
import { selectNodes } from "../workspace/selection.js";
import { isMarker, MARKER_RULES, markerLabel, markerText } from "../workspace/markers.js";
import { refusesUnstorableName, storable } from "./storable_names.js";
import {
  addChannel,
  channelListParent,
  deleteChannels,
  copyChannels,
  editChannel,
  inDocumentOrder,
  makeMarker,
  markerSection,
  movableBeside,
  moveBeside,
  moveToPosition,
  toggleLock,
  writeDisplayOrder,
} from "../workspace/channel_edits.js";
import { normalizeFavoritePair } from "../workspace/favorite_normalize.js";

const selectedNodes = () => Array.from(state.selectedChannelNodes).filter((node) => node.parentNode);

// The selection after an edit: these nodes, the current channel when there is one.
function select(nodes) {
  currentModels();
  selectNodes("channel", nodes);
}

function done(kind, message, toast, ms) {
  markDirty(kind, message);
  rebuildModels();
  if (toast) page.notify(toast, ms);
}

export function applyChannelEdits(fields) {
  const model = state.selectedChannel;
  if (!model || state.selectedChannelNodes.size !== 1) return refuse(L("Select one channel to edit", "اختر قناة واحدة لتعديلها"));
  if (refusesUnstorableName(fields.name)) return null;
  const copies = recordStep(() => L("Edit channel", "تعديل قناة"), () => editChannel(model, fields));
  done(
    copies ? "both" : "channel",
    () => copies ? L("Channel and all favorite occurrences updated", "تم تحديث القناة وكل نسخها في المفضلة") : L("Channel updated", "تم تحديث القناة"),
    () => L("Channel changes applied", "تم تطبيق تعديلات القناة"),
  );
}

// A new channel in the list of `type`: a copy of the selected channel when it is of that type.
export function addChannelTo(type, angle) {
  const list = channelListParent(type);
  if (!list) return refuse(L("Channel list section not found", "لم يتم العثور على قسم قائمة القنوات"));
  const selected = state.selectedChannel?.type === type ? state.selectedChannel.node : null;
  const node = recordStep(() => L("Add channel", "إضافة قناة"), () => addChannel(list, { template: selected, angle }));
  select([node]);
  done("channel", () => L("Channel added", "تمت إضافة القناة"), () => L("New channel added", "تمت إضافة قناة جديدة"));
  return node;
}

export function duplicateSelectedChannels() {
  const nodes = selectedNodes();
  if (!nodes.length) return refuse(L("Select channels to duplicate", "اختر قنوات لتكرارها"));
  const copies = recordStep(() => L(`Duplicate ${nodes.length} ${plural(nodes.length, "channel", "channels")}`, `تكرار ${nodes.length} قناة`), () => copyChannels(nodes));
  select(copies);
  const message = () => L(`${copies.length} ${plural(copies.length, "channel", "channels")} duplicated`, `تم تكرار ${copies.length} قناة`);
  done("channel", message, message);
}

function removeWithFavorites(nodes, label, message, toast) {
  recordStep(label, () => deleteChannels(nodes));
  select([]);
  done("both", message, toast);
}

export async function deleteSelectedChannels() {
  const nodes = selectedNodes();
  if (!nodes.length) return refuse(L("Select channels to delete", "اختر قنوات لحذفها"));
  const n = nodes.length;
  const confirmed = await page.confirm(
    L("Delete channels", "حذف القنوات"),
    L(`Delete ${n} selected channel(s)? Matching favorite copies will also be removed.`, `حذف ${n} قناة محددة؟ ستُحذف أيضاً نسخها المطابقة في المفضلة.`),
  );
  if (!confirmed) return;
  removeWithFavorites(
    nodes,
    () => L(`Delete ${n} ${plural(n, "channel", "channels")}`, `حذف ${n} قناة`),
    () => L(`${n} ${plural(n, "channel", "channels")} deleted`, `تم حذف ${n} قناة`),
    () => L("Selected channels deleted", "تم حذف القنوات المحددة"),
  );
}

const describe = (model) => `${model.angle} · ${model.freq} ${model.polar} · SID ${model.sid}`;

export async function makeSelectedChannelMarker() {
  const nodes = selectedNodes();
  if (nodes.length !== 1) return refuse(L("Select exactly one existing channel to use as a marker", "اختر قناة موجودة واحدة فقط لاستخدامها كفاصل"));
  const model = listedModel(nodes[0]);
  if (!model) return refuse(L("Select a valid channel", "اختر قناة صالحة"));
  const confirmed = await page.confirm(
    L("Create channel-backed marker", "إنشاء فاصل مبني على قناة"),
    L(
      `Use “${model.name}” (${describe(model)}) as a separator? The technical service remains unchanged, so the receiver keeps a valid channel record. Only its displayed name becomes the marker.`,
      `استخدام “${model.name}” (${describe(model)}) كفاصل؟ تبقى الخدمة التقنية كما هي فيحتفظ الجهاز بسجل قناة صالح. يصبح اسمها المعروض فقط هو الفاصل.`,
    ),
    { okLabel: L("Create marker", "إنشاء فاصل"), cancelLabel: L("Cancel", "إلغاء"), primary: true },
  );
  if (!confirmed) return;
  const typed = await page.askText({ title: L("Marker name", "اسم الفاصل"), value: isMarker(model) ? markerText(model.name) : "NEW SECTION" });
  if (typed === null || typed === undefined) return;
  const name = markerLabel(typed, MARKER_RULES.find(storable) ?? MARKER_RULES[0]);
  if (refusesUnstorableName(name)) return;
  const copies = recordStep(() => L("Create channel-backed marker", "إنشاء فاصل مبني على قناة"), () => makeMarker(model, name));
  select([model.node]);
  done(
    copies ? "both" : "channel",
    () => L(`Marker created from ${describe(model)}`, `تم إنشاء فاصل من ${describe(model)}`),
    () => L(`Marker created: ${name}`, `تم إنشاء الفاصل: ${name}`),
  );
}

export async function deleteSelectedMarkers() {
  const nodes = selectedNodes();
  const models = nodes.map((node) => listedModel(node));
  if (!nodes.length || models.some((model) => !model || !isMarker(model))) return refuse(L("Select one or more marker rows only", "اختر صفوف الفواصل فقط"));
  const n = nodes.length;
  const names = models.slice(0, 3).map((model) => model.name).join(", ") + (n > 3 ? L(` and ${n - 3} more`, ` و${n - 3} أخرى`) : "");
  const confirmed = await page.confirm(
    L("Delete marker", "حذف الفاصل"),
    L(
      `Delete ${n} ${plural(n, "marker", "markers")} from the main list and all matching favorite groups? `,
      `حذف ${n} فاصل من القائمة الرئيسية ومن كل مجموعات المفضلة المطابقة؟ `,
    ) + names,
    { okLabel: L("Delete marker", "حذف الفاصل"), cancelLabel: L("Cancel", "إلغاء") },
  );
  if (!confirmed) return;
  removeWithFavorites(
    nodes,
    () => L(`Delete ${n} ${plural(n, "marker", "markers")}`, `حذف ${n} فاصل`),
    () => L(`${n} marker(s) deleted`, `تم حذف ${n} فاصل`),
    () => L(`${n} ${plural(n, "marker deleted", "markers deleted")}`, `تم حذف ${n} فاصل`),
  );
}

export function toggleSelectedLock() {
  const nodes = selectedNodes();
  if (!nodes.length) return refuse(L("Select channels first", "اختر القنوات أولاً"));
  recordStep(() => L("Toggle channel lock", "تبديل قفل القناة"), () => toggleLock(nodes));
  done(
    "channel",
    () => L("Channel lock status updated", "تم تحديث حالة قفل القناة"),
    () => L(`${nodes.length} channel lock status updated`, `تم تحديث حالة القفل لـ ${nodes.length} قناة`),
  );
}

const inList = (node) => /^dvbs_(video|radio)_list$/.test(node?.parentNode?.nodeName ?? "");

// Dragged rows dropped on a row of the same list.
export function reorderChannels(nodes, target) {
  if (!nodes?.length || !inList(target)) return;
  if (!movableBeside(nodes, target)) return refuse(L("Selected channels must belong to the same TV or Radio list", "يجب أن تنتمي القنوات المحددة إلى قائمة التلفاز أو الراديو نفسها"));
  const n = nodes.length;
  recordStep(() => L(`Move ${n} ${plural(n, "channel", "channels")}`, `نقل ${n} قناة`), () => moveBeside(nodes, target));
  done("channel", () => L(`${n} ${plural(n, "channel", "channels")} reordered`, `تمت إعادة ترتيب ${n} قناة`), () => L(`${n} ${plural(n, "channel", "channels")} moved together`, `تم نقل ${n} قناة معاً`));
}

// Sibling elements of any list dropped beside one of them: "channel", "fav" or "favGroup".
export function reorderNodeGroup(nodes, target, kind) {
  if (!nodes?.length || !target?.parentNode || !movableBeside(nodes, target)) return;
  const n = nodes.length;
  recordStep(() => L(`Reorder ${n} item(s)`, `إعادة ترتيب ${n} عنصر`), () => {
    moveBeside(nodes, target);
    if (kind === "favGroup") {
      state.favoriteOrderEdited = true;
      normalizeFavoritePair();
    }
  });
  if (kind === "favGroup") markDirty("both", () => L(`${n} favorite group(s) reordered and synchronized`, `تمت إعادة ترتيب ${n} مجموعة مفضلة ومزامنتها`));
  else markDirty(kind === "fav" ? "fav" : "channel", () => L(`${n} item(s) reordered`, `تمت إعادة ترتيب ${n} عنصر`));
  rebuildModels();
  page.notify(L(`${n} item(s) moved together`, `تم نقل ${n} عنصر معاً`));
}

// Asks for the first receiver position and moves the nodes there as a block; answers {target, nodes}
// or null when refused or cancelled.
export async function moveMainChannelNodesToPosition(
  given,
  {
    title = L("Move selected channels to position", "نقل القنوات المحددة إلى موقع"),
    description = L("The selected channels keep their current relative order.", "تحافظ القنوات المحددة على ترتيبها النسبي الحالي."),
  } = {},
) {
  const nodes = inDocumentOrder(new Set(Array.from(given ?? []).filter(Boolean)));
  if (!nodes.length) return refuse(L("Select one or more channels first", "اختر قناة أو أكثر أولاً"));
  const parent = nodes[0].parentNode;
  if (nodes.some((node) => node.parentNode !== parent)) return refuse(L("Move TV and Radio channels separately.", "انقل قنوات التلفاز والراديو كلاً على حدة."), 4200);
  const total = parent.children.length;
  const highest = Math.max(1, total - nodes.length + 1);
  const target = await page.askPosition({
    title,
    text: `${description} ${L("Enter the first receiver position.", "أدخل أول موقع في الجهاز.")}`,
    value: Array.prototype.indexOf.call(parent.children, nodes[0]) + 1,
    count: nodes.length,
    min: 1,
    max: highest,
    total,
  });
  if (target === null || target === undefined) return null;
  recordStep(`${title}: ${target}`, () => moveToPosition(nodes, target));
  const n = nodes.length;
  select(nodes);
  page.showPosition("channel", target);
  done(
    "channel",
    () => L(`${n} channel(s) moved to receiver position ${target}`, `تم نقل ${n} قناة إلى الموقع ${target} في الجهاز`),
    () => n === 1
      ? L(`Channel moved to position ${target}`, `تم نقل القناة إلى الموقع ${target}`)
      : L(`${n} channels moved to positions ${target}–${target + n - 1}`, `تم نقل ${n} قناة إلى المواقع ${target}–${target + n - 1}`),
  );
  return { target, nodes };
}

export function moveSelectedMainChannelsToPosition({ nodes = selectedNodes() } = {}) {
  const title = nodes.length === 1 ? L("Move channel to position", "نقل القناة إلى موقع") : L("Move selected channels to position", "نقل القنوات المحددة إلى موقع");
  return moveMainChannelNodesToPosition(nodes, { title });
}

// The selected channels, or the marker section around the one selected channel, moved to a position.
export async function moveSelectedMarkerGroupToPosition() {
  const nodes = selectedNodes();
  if (!nodes.length) return refuse(L("Select a marker, a channel inside a marker section, or several channels", "اختر فاصلاً أو قناة داخل قسم فاصل أو عدة قنوات"));
  if (new Set(nodes.map((node) => node.parentNode)).size > 1) return refuse(L("Move TV and Radio groups separately.", "انقل مجموعات التلفاز والراديو كلاً على حدة."));
  let group = nodes;
  if (nodes.length === 1) {
    const model = listedModel(nodes[0]);
    const models = model ? (model.type === "radio" ? state.radio : state.tv) : [];
    group = model ? markerSection(model, models, isMarker) : null;
    if (!group) {
      return refuse(
        L("No marker starts this section. Select several channels to move them as a group.", "لا يوجد فاصل يبدأ هذا القسم. اختر عدة قنوات لنقلها كمجموعة."),
        4800,
      );
    }
  }
  return moveMainChannelNodesToPosition(group, {
    title: L("Move channel group to position", "نقل مجموعة القنوات إلى موقع"),
    description: L("The complete marker section moves together, including its marker and channels.", "ينتقل قسم الفاصل كاملاً معاً، بما فيه الفاصل وقنواته."),
  });
}

// The table's display order written into the list, in the places the shown rows already hold.
export function applyChannelViewOrder(rows, mode) {
  if (mode === "original") return refuse(L("Choose a channel sort first", "اختر طريقة ترتيب القنوات أولاً"));
  if (!rows.length) return refuse(L("No visible channels to sort", "لا توجد قنوات ظاهرة للترتيب"));
  if (rows.some((row) => row.node.parentNode !== rows[0].node.parentNode)) return refuse(L("Apply TV and Radio sorting separately", "طبّق ترتيب التلفاز والراديو كلاً على حدة"));
  recordStep(() => L("Apply channel sort", "تطبيق ترتيب القنوات"), () => writeDisplayOrder(rows));
  const n = rows.length;
  done(
    "channel",
    () => L(`${n} visible ${plural(n, "channel", "channels")} sorted`, `تم ترتيب ${n} قناة ظاهرة`),
    () => L(`${n} ${plural(n, "channel", "channels")} reordered. Non-visible channels kept their positions.`, `تمت إعادة ترتيب ${n} قناة. بقيت القنوات غير الظاهرة في مواقعها.`),
  );
}
