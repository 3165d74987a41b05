// The Satellites and Transponders views' editing flows: each refuses with a message and changes nothing,
// or makes one undo step, marks the main list, brings the models up to date and says what it did.
import { state } from "../workspace/state.js";
import { L } from "./language.js";
import { page } from "./port.js";
import { refuse } from "./preconditions.js";
import { refusesUnstorableName } from "./storable_names.js";
import { recordStep } from "../workspace/history.js";
import { markDirty, rebuildModels } from "../workspace/models.js";
import { addSatellite, addTransponder, appendInOrder, duplicateAfter, editAttributes, removeNodes, satelliteSection } from "../workspace/satellite_edits.js";
import { filteredSatellites } from "../workspace/satellite_order.js";
import { clearSelection, selectedNodes, selectNodes } from "../workspace/selection.js";

// Marks the main list, brings the models up to date and selects `sat` (a node) and `tp` when given.
function done(message, toast, { sat, tp, keepSelection = true } = {}) {
  markDirty("channel", message);
  if (sat) selectNodes("sat", [sat]);
  if (tp) selectNodes("tp", [tp]);
  rebuildModels({ keepSelection, select: { sat, tp } });
  page.notify(toast);
}

export function applySatelliteViewOrder(search, sort) {
  if (sort === "original") return refuse(L("Choose a satellite sort first", "اختر ترتيب الأقمار أولاً"));
  const shown = filteredSatellites(search, sort).map((sat) => sat.node);
  recordStep(() => L("Apply satellite sort", "تطبيق ترتيب الأقمار"), () => appendInOrder(shown));
  done(() => L("Satellite view sort applied as receiver order", "طُبق ترتيب عرض الأقمار كترتيب للجهاز"), () => L("Satellite order applied", "تم تطبيق ترتيب الأقمار"));
}

export function applySatellite(fields) {
  const sat = state.selectedSatellite;
  if (!sat) return refuse(L("Select a satellite first", "اختر قمراً أولاً"));
  if (refusesUnstorableName(fields.name)) return null;
  const values = { name: fields.name, angle: fields.angle, DiSeqc: fields.diseqc, LNB: fields.lnb1, LNB2: fields.lnb2, selected: fields.selected };
  recordStep(() => L("Edit satellite", "تعديل القمر"), () => editAttributes(sat.node, values));
  done(() => L("Satellite updated", "تم تحديث القمر"), () => L("Satellite changes applied", "تم تطبيق تعديلات القمر"));
}

export function addSatelliteFlow() {
  if (!satelliteSection()) return refuse(L("Satellite section not found", "لم يتم العثور على قسم الأقمار"));
  const node = recordStep(() => L("Add satellite", "إضافة قمر"), addSatellite);
  done(() => L("Satellite added", "تمت إضافة القمر"), () => L("New satellite added", "تمت إضافة قمر جديد"), { sat: node });
}

// Deletes the still-present nodes of the list's selection ("sat" or "tp") after the user agreed; `texts`
// words the refusal, the question (given the count), the step and the message.
async function deleteSelected(list, texts, doneOptions) {
  const nodes = Array.from(selectedNodes(list)).filter((node) => node.parentNode);
  if (!nodes.length) return refuse(texts.none);
  if (!(await page.confirm(texts.title, texts.question(nodes.length)))) return null;
  recordStep(texts.title, () => removeNodes(nodes));
  clearSelection(list);
  done(texts.done, texts.done, doneOptions);
  return true;
}

export function deleteSatellites() {
  return deleteSelected(
    "sat",
    {
      none: L("Select satellites to delete", "اختر أقماراً لحذفها"),
      title: L("Delete satellites", "حذف الأقمار"),
      question: (count) =>
        L(
          `Delete ${count} selected satellite(s), their transponders, and leave associated channels unchanged?`,
          `حذف ${count} قمر محدد وتردداتها، مع إبقاء القنوات المرتبطة دون تغيير؟`,
        ),
      done: () => L("Satellites deleted", "تم حذف الأقمار"),
    },
    { keepSelection: false },
  );
}

export function duplicateSatellite() {
  const sat = state.selectedSatellite;
  if (!sat) return null;
  const copy = recordStep(() => L("Duplicate satellite", "تكرار القمر"), () => duplicateAfter(sat.node, true));
  const message = () => L("Satellite duplicated", "تم تكرار القمر");
  done(message, message, { sat: copy });
  return copy;
}

export function applyTp(fields) {
  const tp = state.selectedTp;
  if (!tp) return refuse(L("Select a transponder first", "اختر تردداً أولاً"));
  recordStep(() => L("Edit transponder", "تعديل التردد"), () => editAttributes(tp, { freq: fields.freq, symbolrate: fields.sr, polar: fields.polar }));
  done(() => L("Transponder updated", "تم تحديث التردد"), () => L("Transponder changes applied", "تم تطبيق تعديلات التردد"), { tp });
}

export function addTp(sat) {
  if (!sat) return refuse(L("Select a satellite", "اختر قمراً"));
  const node = recordStep(() => L("Add transponder", "إضافة تردد"), () => addTransponder(sat.node));
  done(() => L("Transponder added", "تمت إضافة التردد"), () => L("New transponder added", "تمت إضافة تردد جديد"), { tp: node });
}

export function deleteTps() {
  return deleteSelected("tp", {
    none: L("Select transponders to delete", "اختر ترددات لحذفها"),
    title: L("Delete transponders", "حذف الترددات"),
    question: (count) => L(`Delete ${count} selected transponder(s)? Channels are not deleted automatically.`, `حذف ${count} تردد محدد؟ لا تُحذف القنوات تلقائياً.`),
    done: () => L("Transponders deleted", "تم حذف الترددات"),
  });
}

export function duplicateTp() {
  const tp = state.selectedTp;
  if (!tp) return null;
  const copy = recordStep(() => L("Duplicate transponder", "تكرار التردد"), () => duplicateAfter(tp));
  const message = () => L("Transponder duplicated", "تم تكرار التردد");
  done(message, message, { tp: copy });
  return copy;
}
