// The picon editor: one picon large on a canvas, turned in quarter turns, mirrored, resized and renamed;
// the PNG drawn replaces the picon in the export, or is saved on its own. Every control redraws from the
// image decoded once, so turning it again and again loses nothing.
import { applyPiconEdit } from "../workspace/picon_library.js";
import { outputDimension, piconDrawPlan, proportionalDimension } from "../workspace/picon_geometry.js";
import { piconFileName } from "../workspace/picon_names.js";
import { L } from "../commands/language.js";
import { piconBlob } from "../commands/picons.js";
import { piconErrorText } from "../commands/picon_messages.js";
import { savePiconPng } from "../commands/picon_export.js";
import { closeModal, isModalOpen, openModal } from "./dialogs.js";
import { toast } from "./feedback.js";
import { releasePiconUrls } from "./picon_rows.js";

const byId = (id) => document.getElementById(id);
// A download's URL outlives the click long enough for the browser to take the file.
const DOWNLOAD_URL_LIFE = 30000;

// {picon, image, url, rotation, flipX, aspect} while the dialog is open.
let editor = null;

export async function openPiconEditor(picon) {
  let url = null;
  const image = new Image();
  try {
    url = URL.createObjectURL(await piconBlob(picon));
    image.src = url;
    await image.decode();
  } catch (error) {
    if (url) URL.revokeObjectURL(url);
    const unreadable = error?.name === "ZipError";
    return void toast(unreadable ? piconErrorText(error) : L("This picon image could not be decoded", "تعذر فك ترميز صورة الشعار هذه"), 6000);
  }
  if (editor) URL.revokeObjectURL(editor.url);
  editor = { picon, image, url, rotation: 0, flipX: false, aspect: image.naturalWidth / image.naturalHeight };
  byId("piconEditorTitle").textContent = picon.name;
  byId("piconEditName").value = picon.proposedName || piconFileName(picon.name, ".png");
  byId("piconKeepAspect").checked = true;
  setSizeFields(image.naturalWidth, image.naturalHeight);
  drawPiconEditor();
  openModal("piconEditorModal");
}

function setSizeFields(width, height) {
  byId("piconEditWidth").value = String(width);
  byId("piconEditHeight").value = String(height);
}

function drawPiconEditor() {
  if (!editor) return;
  const { image } = editor;
  const naturalWidth = image.naturalWidth;
  const naturalHeight = image.naturalHeight;
  const width = outputDimension(byId("piconEditWidth").value, naturalWidth);
  const height = outputDimension(byId("piconEditHeight").value, naturalHeight);
  const plan = piconDrawPlan({ naturalWidth, naturalHeight, width, height, rotation: editor.rotation });
  const canvas = byId("piconEditorCanvas");
  // A new size clears the canvas to transparent.
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d");
  context.clearRect(0, 0, width, height);
  context.save();
  context.translate(width / 2, height / 2);
  context.rotate((plan.rotation * Math.PI) / 180);
  if (editor.flipX) context.scale(-1, 1);
  context.drawImage(image, -plan.drawWidth / 2, -plan.drawHeight / 2, plan.drawWidth, plan.drawHeight);
  context.restore();
  byId("piconEditInfo").textContent = L(
    `Original ${naturalWidth}×${naturalHeight} · Output ${width}×${height} PNG`,
    `الأصل ${naturalWidth}×${naturalHeight} · الناتج ${width}×${height} PNG`,
  );
}

// With the proportion kept, the other field follows the unturned image's aspect.
function piconEditorDimensionChanged(changed) {
  if (!editor) return;
  if (byId("piconKeepAspect").checked) {
    const [source, target] = changed === "width" ? ["piconEditWidth", "piconEditHeight"] : ["piconEditHeight", "piconEditWidth"];
    byId(target).value = String(proportionalDimension(changed, byId(source).value, editor.aspect));
  }
  drawPiconEditor();
}

const canvasPng = () => new Promise((resolve) => byId("piconEditorCanvas").toBlob(resolve, "image/png"));

const typedName = () => byId("piconEditName").value.trim();

async function applyPiconEditor() {
  if (!editor) return;
  const png = await canvasPng();
  if (!png) return void toast(L("Could not create the edited picon", "تعذر إنشاء الشعار المعدّل"), 5000);
  // The edited picon's old thumbnail must not be shown again.
  releasePiconUrls();
  applyPiconEdit(editor.picon, png, typedName());
  closePiconEditor();
  toast(L("Picon edit applied to this project and ZIP export", "تم تطبيق تعديل الشعار على هذا المشروع وتصدير ZIP"));
}

function download(name, blob) {
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_URL_LIFE);
}

// The picon in the set stays as it is.
async function saveSinglePicon() {
  if (!editor) return;
  const png = await canvasPng();
  if (!png) return void toast(L("Could not create the picon file", "تعذر إنشاء ملف الشعار"), 5000);
  await savePiconPng(piconFileName(typedName() || editor.picon.proposedName || editor.picon.name, ".png"), png, download);
}

function resetPiconEditor() {
  if (!editor) return;
  editor.rotation = 0;
  editor.flipX = false;
  setSizeFields(editor.image.naturalWidth, editor.image.naturalHeight);
  drawPiconEditor();
}

// Cancel, × and Escape: nothing is applied.
export function closePiconEditor() {
  if (isModalOpen("piconEditorModal")) closeModal("piconEditorModal");
  if (editor) URL.revokeObjectURL(editor.url);
  editor = null;
}

function turn(degrees) {
  if (!editor) return;
  editor.rotation += degrees;
  drawPiconEditor();
}

function bindPiconEditor() {
  const on = (id, event, handler) => byId(id).addEventListener(event, handler);
  on("piconRotateLeft", "click", () => turn(-90));
  on("piconRotateRight", "click", () => turn(90));
  on("piconFlipHorizontal", "click", () => {
    if (!editor) return;
    editor.flipX = !editor.flipX;
    drawPiconEditor();
  });
  on("piconKeepAspect", "change", drawPiconEditor);
  on("piconEditWidth", "input", () => piconEditorDimensionChanged("width"));
  on("piconEditHeight", "input", () => piconEditorDimensionChanged("height"));
  on("piconEditorReset", "click", resetPiconEditor);
  on("piconEditorApply", "click", applyPiconEditor);
  on("piconEditorSave", "click", saveSinglePicon);
  for (const id of ["piconEditorCancel", "closePiconEditorBtn"]) on(id, "click", closePiconEditor);
}

bindPiconEditor();
