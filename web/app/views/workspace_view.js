// The workspace on the page: summary, file labels, readiness, format captions, change chip, undo buttons.
import { state } from "../workspace/state.js";
import { L, plural } from "../commands/language.js";
import { onWorkspace } from "../workspace/events.js";
import { channelReady, duplicateTpCount, pairReady } from "../workspace/models.js";
import { projectFormat } from "../workspace/formats.js";
import { status, toast, validationLine } from "./feedback.js";
import { currentView, renderCurrentView, setView } from "./navigation.js";
import { populateAllSelects } from "./selects.js";

const byId = (id) => document.getElementById(id);

function setText(id, text) {
  const element = byId(id);
  if (element) element.textContent = text;
}

function setDisabled(id, disabled) {
  const element = byId(id);
  if (element) element.disabled = disabled;
}

const grouped = (n) => n.toLocaleString();

export function renderSummary() {
  const tpTotal = state.satellites.reduce((n, sat) => n + sat.tps.length, 0);
  setText("satCount", grouped(state.satellites.length));
  setText("selectedSatCount", state.satellites.filter((sat) => sat.selected).length + L(" selected", " محدد"));
  setText("tpCount", grouped(tpTotal));
  const duplicates = duplicateTpCount();
  setText("duplicateTpCount", duplicates + L(` ${plural(duplicates, "duplicate", "duplicates")}`, " مكرر"));
  setText("tvCount", grouped(state.tv.length));
  setText("hdCount", grouped(state.tv.filter((model) => model.hd).length) + " HD");
  setText("radioCount", grouped(state.radio.length));
  setText("favChannelCount", grouped(state.favChannels.length));
  setText("favGroupCount", state.favGroups.length + L(` ${plural(state.favGroups.length, "group", "groups")}`, " مجموعات"));
}

function embeddedIn() {
  const kind = projectFormat().holder;
  return L(`Embedded in ${kind} file`, `مضمنة في ملف ${kind}`);
}

function showFormatChip() {
  setText("formatChip", `${L("Format", "الصيغة")}: ${state.formatLabel || "—"}`);
}

export function updateFileLabels() {
  const hasChannel = Boolean(state.channelDoc);
  const hasFav = Boolean(state.favDoc);
  const embedded = L("Embedded favorites", "مفضلة مضمنة");

  setText("channelFileChip", state.channelFileName || L("No channel list loaded", "لم يتم تحميل قائمة قنوات"));
  byId("channelFileChip")?.classList.toggle("missing", !hasChannel);
  setText(
    "favFileChip",
    state.embeddedFavorites ? embedded : state.favFileName || L("No favourites file loaded", "لم يتم تحميل ملف المفضلة"),
  );
  byId("favFileChip")?.classList.toggle("missing", !hasFav);

  const noFile = L("No file selected", "لم يتم اختيار ملف");
  const working = L("Working file selected", "تم اختيار ملف العمل");
  setText("overviewChannelFile", state.channelFileName || noFile);
  setText("overviewFavFile", state.embeddedFavorites ? embedded : state.favFileName || noFile);
  setText("overviewChannelState", hasChannel ? working : L("Open your own channel list", "افتح قائمة القنوات الخاصة بك"));
  setText(
    "overviewFavState",
    state.embeddedFavorites
      ? embeddedIn()
      : hasFav
        ? working
        : L("Optional · open or create a new favorites list", "اختياري · افتح قائمة مفضلة أو أنشئ قائمة جديدة"),
  );
  showFormatChip();
  updateWorkspaceState();
}

function showChangeChip() {
  const chip = byId("dirtyChip");
  if (!chip) return;
  if (!channelReady()) chip.textContent = L("Waiting for channel list", "بانتظار قائمة القنوات");
  else chip.textContent = state.dirty ? L("Unsaved", "غير محفوظ") : L("Saved", "محفوظ");
  chip.classList.add("dirty-chip");
  chip.classList.toggle("dirty", state.dirty);
  chip.classList.toggle("clean", !state.dirty);
}

function newFavoritesBlocked() {
  return state.embeddedFavorites || !state.channelDoc || Boolean(state.favDoc);
}

export function updateWorkspaceState() {
  const channel = channelReady();
  const pair = pairReady();
  for (const control of document.querySelectorAll('[data-requires-channel="true"]')) control.disabled = !channel;
  for (const control of document.querySelectorAll('[data-requires-fav="true"]')) control.disabled = !pair;
  for (const id of ["saveBtn", "overviewAnalyzeBtn", "runDiagnosticsBtn", "repairDiagnosticsBtn"]) setDisabled(id, !channel);
  for (const id of ["exportBtn", "overviewExportBtn", "diagnosticsExportBtn"]) setDisabled(id, !pair);
  for (const id of ["createFavBtn", "overviewCreateFavBtn"]) setDisabled(id, newFavoritesBlocked());

  showChangeChip();
  if (!channel) {
    // Favourites alone still wait for their channel list.
    const missing = state.favDoc ? ["No channel XML loaded", "لم يتم تحميل ملف XML للقنوات"] : ["No channel list loaded", "لم يتم تحميل قائمة قنوات"];
    validationLine(() => L(...missing));
    if (currentView() !== "overview") setView("overview", true);
  } else if (!pair) {
    validationLine(() => L("Channel XML ready · Favorites optional", "ملف XML للقنوات جاهز · المفضلة اختيارية"));
    if (currentView() === "favorites") setView("overview", true);
  }
}

function showProjectFormat() {
  // Without a project the page reads as for an XML pair.
  const format = projectFormat().statusCaption ? projectFormat() : projectFormat("velmora-xml");
  showFormatChip();
  setText("formatStatus", L(...format.statusCaption));
  const captions = format.exportCaptions;
  for (const id of ["exportBtn", "overviewExportBtn", "diagnosticsExportBtn"]) setText(id, L(...(captions.all ?? captions[id])));
  for (const id of ["openFavBtn", "overviewOpenFavBtn"]) setDisabled(id, state.embeddedFavorites);
  for (const id of ["createFavBtn", "overviewCreateFavBtn"]) setDisabled(id, newFavoritesBlocked());
}

// Every run-time text of the workspace again, in the page's current language.
export function redrawWorkspaceTexts() {
  updateFileLabels();
  renderSummary();
  showProjectFormat();
  populateAllSelects();
  renderCurrentView();
}

export function updateUndoButtons() {
  setDisabled("undoBtn", state.history.length === 0);
  setDisabled("redoBtn", state.future.length === 0);
}

onWorkspace("models-rebuilt", () => {
  updateFileLabels();
  renderSummary();
  populateAllSelects();
  renderCurrentView();
});
onWorkspace("format-changed", showProjectFormat);
onWorkspace("flags-changed", (message) => {
  showChangeChip();
  if (message !== null) status(message);
});
onWorkspace("history-changed", updateUndoButtons);
onWorkspace("files-changed", () => {
  updateFileLabels();
  renderSummary();
});
onWorkspace("workspace-reset", ({ silent }) => {
  renderSummary();
  updateFileLabels();
  updateUndoButtons();
  setView("overview", true);
  status(() => L("Ready · open Velmora XML, CHL/BIN or NSVC", "جاهز · افتح Velmora XML أو CHL/BIN أو NSVC"));
  if (!silent) toast(L("New empty session started", "بدأت جلسة جديدة فارغة"));
});
