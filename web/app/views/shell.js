// The frame of the page: start-up, view switching and the wiring of the shared controls.
import { state } from "../workspace/state.js";
import { channelReady, pairReady, resetWorkspace } from "../workspace/models.js";
import { L } from "../workspace/helpers.js";
import { redo, requireWorkspace, undo, updateUndoButtons } from "./workspace_view.js";
import { bindDialogs, confirmAction } from "./dialogs.js";
import { bindPageKeys } from "./keys.js";
import { bindPaneButtons } from "./panes.js";
import { loadStartupFile } from "./startup.js";
import { renderDiagnostics, repairWorkspaceFromDiagnostics, runDiagnostics } from "./diagnostics_view.js";
import { pickXml } from "../formats/files.js";
import { createNewFavoritesList } from "../formats/new_favorites.js";
import { exportDevicePair, saveAll } from "../formats/save.js";

export { confirmAction, closeConfirm, requestFavoritePosition, closePosition } from "./dialogs.js";
export { showInspector } from "./panes.js";
export { selectSetWithMouse } from "./selection.js";
export { populateAllSelects, updateChannelTpSelect } from "./selects.js";
export { fieldHtml, bindKeyboardButtons, isTextEntryTarget } from "./fields.js";

const byId = (id) => document.getElementById(id);

// Views open to everyone; every other view needs a channel list, Favorites the pair.
const OPEN_VIEWS = new Set(["overview", "about"]);

// The drawing function of each list view, added as the views are built.
const viewRenderers = { diagnostics: renderDiagnostics };

export function renderCurrentView() {
  if (!state.channelDoc) return;
  viewRenderers[state.activeView]?.();
}

export function setView(name, force = false) {
  if (!force && !OPEN_VIEWS.has(name)) {
    if (name === "favorites") {
      if (!pairReady()) return void requireWorkspace("open Favorites", { pair: true });
    } else if (!channelReady()) {
      return void requireWorkspace(`open ${name}`);
    }
  }
  state.activeView = name;
  for (const tab of document.querySelectorAll(".tab[data-view]")) tab.classList.toggle("active", tab.dataset.view === name);
  for (const view of document.querySelectorAll(".views > .view")) view.classList.toggle("active", view.id === `view-${name}`);
  renderCurrentView();
}

async function startNewSession() {
  if (state.dirty) {
    const confirmed = await confirmAction(
      L("Start new session", "بدء جلسة جديدة"),
      L("Close the current files and discard unsaved changes?", "إغلاق الملفات الحالية وتجاهل التغييرات غير المحفوظة؟"),
    );
    if (!confirmed) return;
  }
  resetWorkspace();
}

// Opening the view already analyses when there was no result; the second run would only repeat it.
function analyseFromOverview() {
  const before = state.diagnostics;
  setView("diagnostics");
  if (state.diagnostics === before) runDiagnostics();
}

function onClick(id, handler) {
  byId(id).addEventListener("click", handler);
}

export function bind() {
  for (const tab of document.querySelectorAll(".tab[data-view]")) tab.addEventListener("click", () => setView(tab.dataset.view));
  for (const id of ["openChannelBtn", "overviewOpenChannelBtn"]) onClick(id, () => pickXml("channel"));
  for (const id of ["openFavBtn", "overviewOpenFavBtn"]) onClick(id, () => pickXml("fav"));
  for (const id of ["createFavBtn", "overviewCreateFavBtn"]) onClick(id, () => createNewFavoritesList());
  onClick("saveBtn", () => saveAll());
  for (const id of ["exportBtn", "overviewExportBtn", "diagnosticsExportBtn"]) onClick(id, () => exportDevicePair());
  onClick("newSessionBtn", startNewSession);
  onClick("undoBtn", () => undo());
  onClick("redoBtn", () => redo());
  onClick("overviewAnalyzeBtn", analyseFromOverview);
  onClick("runDiagnosticsBtn", () => runDiagnostics());
  onClick("repairDiagnosticsBtn", () => repairWorkspaceFromDiagnostics());
  bindPaneButtons();
  bindDialogs();
  bindPageKeys();
}

// The order matters: handlers before the empty workspace is drawn, the view before the start-up file opens.
export async function init() {
  bind();
  updateUndoButtons();
  resetWorkspace({ silent: true });
  byId("validationState").textContent = L("No channel list loaded", "لم يتم تحميل قائمة قنوات");
  setView("overview", true);
  await loadStartupFile();
}
