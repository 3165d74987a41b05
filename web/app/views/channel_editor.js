// The channel properties pane: the edited channel's form and technical ids, drawn with every redraw.
import { state } from "../workspace/state.js";
import { esc } from "./markup.js";
import { favoriteMembershipLabel } from "../workspace/models.js";
import { editedChannel } from "../workspace/selection.js";
import { L } from "../commands/language.js";
import { fieldHtml, bindKeyboardButtons } from "./fields.js";

const byId = (id) => document.getElementById(id);
const TECHNICAL = ["network_id", "stream_id", "pmt", "pcr", "video", "audio", "video_type", "ca_type", "default_id", "lcn"];

export function renderChannelEditor() {
  const model = editedChannel();
  const count = state.selectedChannelNodes.size;
  byId("channelInspectorTitle").textContent = model
    ? model.name
    : count > 1
      ? L(`${count} channels selected`, `${count} قناة محددة`)
      : L("No channel selected", "لم يتم اختيار قناة");
  byId("selectedChannelSummary").textContent = model
    ? `${model.angle} · ${model.freq} ${model.polar} · SID ${model.sid}`
    : count > 1
      ? L("Bulk actions are available. Select one channel to edit full properties.", "الإجراءات الجماعية متاحة. اختر قناة واحدة لتعديل كل خصائصها.")
      : L("Select one channel to edit its full properties.", "اختر قناة واحدة لتعديل كل خصائصها.");
  byId("applyChannelBtn").disabled = !model;
  const form = byId("channelEditor");
  const grid = byId("channelTechGrid");
  if (!model) {
    form.innerHTML = "";
    grid.innerHTML = "";
    return;
  }
  const hd = model.node.getAttribute("HD") ?? "0";
  form.innerHTML = [
    fieldHtml("chName", L("Channel name", "اسم القناة"), model.name, { full: true, keyboard: true }),
    fieldHtml("chAngle", L("Satellite angle", "زاوية القمر"), model.angle, { keyboard: true }),
    fieldHtml("chFreq", L("Frequency", "التردد"), model.freq, { keyboard: true }),
    fieldHtml("chSr", L("Symbol rate", "معدل الترميز"), model.sr, { keyboard: true }),
    fieldHtml("chPol", L("Polarisation", "الاستقطاب"), model.polar, { options: ["H", "V", "L", "R"] }),
    fieldHtml("chSid", L("Service ID", "معرّف الخدمة"), model.sid, { keyboard: true }),
    fieldHtml("chHd", L("Quality", "الجودة"), hd, { options: [["0", "SD"], ["1", "HD"]] }),
    fieldHtml("chFavMemberships", L("Favorite memberships", "عضويات المفضلة"), favoriteMembershipLabel(model), { disabled: true }),
  ].join("");
  grid.innerHTML = TECHNICAL.map(
    (name) => `<div class="tech-cell"><span class="tech-name">${esc(name)}</span><span class="tech-value">${esc(model.node.getAttribute(name) || "—")}</span></div>`,
  ).join("");
  bindKeyboardButtons(form);
}

// The form's values as the edit takes them: texts trimmed, the two choices as chosen.
export function channelEditorFields() {
  const value = (id) => byId(id)?.value ?? "";
  return {
    name: value("chName").trim(),
    angle: value("chAngle").trim(),
    freq: value("chFreq").trim(),
    sr: value("chSr").trim(),
    polar: value("chPol"),
    sid: value("chSid").trim(),
    hd: value("chHd"),
  };
}
