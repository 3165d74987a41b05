// The channel table's columns: their table (order, widths, visibility), the head with its resize handles
// and column dragging, and the chooser. Changes are kept with the display settings.
import { esc } from "./markup.js";
import { L } from "../commands/language.js";
import { display, uiZoomFactor } from "./display.js";
import { saveUiSettings } from "./ui_settings.js";

// [id, English label, Arabic label, width, visible at first, locked, minimum, maximum]
const TABLE = [
  ["drag", "", "", 34, true, true, 28, 320],
  ["num", "#", "#", 54, true, true, 44, 320],
  ["name", "Name", "الاسم", 350, true, false, 140, 720],
  ["lcn", "Ch. number", "رقم القناة", 84, false, false, 64, 320],
  ["satellite", "Satellite", "القمر", 170, false, false, 100, 420],
  ["quality", "Quality", "الجودة", 82, true, false, 68, 320],
  ["freq", "Freq.", "التردد", 90, true, false, 74, 320],
  ["sr", "SR", "معدل الترميز", 92, true, false, 74, 320],
  ["polar", "Pol.", "الاستقطاب", 64, true, false, 56, 320],
  ["sid", "SID", "SID", 90, true, false, 68, 320],
  ["fav", "Fav groups", "مجموعات المفضلة", 96, true, false, 78, 320],
  ["locked", "Lock", "القفل", 64, true, false, 56, 320],
  ["audio", "Audio", "الصوت", 82, false, false, 68, 320],
  ["video", "Video", "الفيديو", 82, false, false, 68, 320],
  ["network", "Network", "الشبكة", 92, false, false, 74, 320],
  ["stream", "Stream", "البث", 88, false, false, 72, 320],
];
const LIMITS = new Map(TABLE.map(([id, , , w, , , min, max]) => [id, { min, max, reset: w }]));
const LABELS = new Map(TABLE.map(([id, en, ar]) => [id, [en, ar]]));

export function initialColumns() {
  return TABLE.map(([id, label, , w, visible, locked]) => ({ id, label, w, visible, locked }));
}

display.columns = initialColumns();

export const columns = () => display.columns;

export function columnLabel(column) {
  const labels = LABELS.get(column.id);
  return labels ? L(...labels) : column.label;
}

export function columnWidthLimits(column) {
  return LIMITS.get(column.id) ?? { min: 60, max: 320, reset: 90 };
}

export function visibleColumns() {
  return display.columns.filter((column) => column.visible);
}

export function columnTemplate() {
  return visibleColumns()
    .map((column) => `${column.w}px`)
    .join(" ");
}

// As wide as the columns and a margin, and never narrower than the scroll area.
export function channelCanvasWidth(scroller) {
  const columnsWidth = visibleColumns().reduce((sum, column) => sum + column.w, 0) + 20;
  return Math.max(columnsWidth, scroller?.clientWidth ?? 0);
}

// The template on the head and on the rows on the page, at once.
export function refreshChannelColumnLayout() {
  const template = columnTemplate();
  for (const element of document.querySelectorAll("#channelHead, #channelVirtualSpace .channel-row")) element.style.gridTemplateColumns = template;
  const canvas = document.getElementById("channelCanvas");
  if (canvas) canvas.style.width = `${channelCanvasWidth(document.getElementById("channelScroll"))}px`;
}

export function renderChannelHead() {
  const head = document.getElementById("channelHead");
  const tip = esc(L("Drag to resize · double-click to reset", "اسحب لتغيير العرض · انقر مرتين للاستعادة"));
  head.innerHTML = visibleColumns()
    .map((column) => {
      const handle = column.id === "drag" ? "" : `<span class="column-resizer" data-resize-column="${esc(column.id)}" title="${tip}"></span>`;
      const draggable = column.locked ? "" : ' draggable="true"';
      return `<div class="channel-head-cell" data-column="${esc(column.id)}"${draggable}>${esc(columnLabel(column))}${handle}</div>`;
    })
    .join("");
  head.style.gridTemplateColumns = columnTemplate();
}

let resizing = null;

// Width follows the pointer: its travel in screen pixels divided by the zoom factor.
export function beginChannelColumnResize(event, id, redraw) {
  const column = display.columns.find((c) => c.id === id);
  if (!column || event.button !== 0) return;
  event.preventDefault();
  event.stopPropagation();
  const limits = columnWidthLimits(column);
  resizing = { column, startX: event.clientX, startW: column.w };
  const move = (e) => {
    const width = Math.round(resizing.startW + (e.clientX - resizing.startX) / uiZoomFactor());
    column.w = Math.max(limits.min, Math.min(limits.max, width));
    refreshChannelColumnLayout();
  };
  const up = () => {
    document.removeEventListener("mousemove", move);
    document.removeEventListener("mouseup", up);
    resizing = null;
    saveUiSettings();
    redraw();
  };
  document.addEventListener("mousemove", move);
  document.addEventListener("mouseup", up);
}

export function resetColumnWidth(id) {
  const column = display.columns.find((c) => c.id === id);
  if (!column) return;
  column.w = columnWidthLimits(column).reset;
  saveUiSettings();
}

// The dragged column taken out and put in at the target's place.
export function moveColumn(id, targetId) {
  const from = display.columns.findIndex((c) => c.id === id);
  const to = display.columns.findIndex((c) => c.id === targetId);
  if (from < 0 || to < 0 || from === to || display.columns[from].locked) return false;
  const [column] = display.columns.splice(from, 1);
  display.columns.splice(to, 0, column);
  saveUiSettings();
  return true;
}

export const isResizing = () => resizing !== null;

export function renderColumnChooser() {
  const chooser = document.getElementById("columnChooser");
  chooser.innerHTML = display.columns
    .filter((column) => !column.locked)
    .map(
      (column) =>
        `<label class="column-choice"><input type="checkbox" data-column-choice="${esc(column.id)}"${column.visible ? " checked" : ""}> ${esc(columnLabel(column))}</label>`,
    )
    .join("");
}

export function setColumnVisible(id, visible) {
  const column = display.columns.find((c) => c.id === id);
  if (!column || column.locked) return;
  column.visible = visible;
  saveUiSettings();
}
