// The page: wires the shared controls, gives the commands their way to the page, and starts up.
import { resetWorkspace } from "../workspace/models.js";
import { providePort } from "../commands/port.js";
import { loadStartupFile } from "../commands/startup.js";
import { learnPlatform } from "../commands/platform_texts.js";
import { checkForUpdates } from "../commands/update_check.js";
import { listenForWindowClose } from "../commands/window_close.js";
import { pickXml } from "../commands/open.js";
import { createNewFavoritesList } from "../commands/new_favorites.js";
import { startNewSession } from "../commands/new_session.js";
import { exportDevicePair, saveAll } from "../commands/save.js";
import { analyseLists, repairLists, runDiagnostics } from "../commands/diagnostics.js";
import { redo, undo } from "../commands/undo_redo.js";
import { updateUndoButtons } from "./workspace_view.js";
import { bindDialogs, chooseAction, confirmAction, requestFavoritePosition } from "./dialogs.js";
import { askText, bindKeyboard, loadKeyboardMemory } from "./keyboard.js";
import { bindFlagPictures } from "./flag_pictures.js";
import { showChannelPosition } from "./channels_view.js";
import { showFavoritePosition } from "./favorites_view.js";
import "./satellites_view.js";
import "./transponders_view.js";
import "./sources_view.js";
import "./compare_view.js";
import { bindSaveReview, showSaveReview } from "./save_review_dialog.js";
import "./picons_view.js";
import { bindPageKeys } from "./keys.js";
import { bindPaneButtons } from "./panes.js";
import { analyseWhenShown } from "./diagnostics_view.js";
import { setView } from "./navigation.js";
import { display } from "./display.js";
import { loadUiSettings } from "./ui_settings.js";
import { applyDensity, cycleDensity, followWindowHeight } from "./density.js";
import { applyUiZoom, changeUiZoom, resetUiZoom } from "./zoom.js";
import { setupSplitters } from "./splitters.js";
import { applyLanguage, storedLanguage, toggleLanguage } from "./language_view.js";
import { progress, status, toast, validationLine } from "./feedback.js";
import { bindUpdateDialog, markUpdateCheck, showUpdateModal } from "./update_dialog.js";

const byId = (id) => document.getElementById(id);

providePort({
  progress,
  notify: toast,
  status,
  validation: validationLine,
  confirm: confirmAction,
  choose: chooseAction,
  askPosition: requestFavoritePosition,
  askText,
  reviewSave: showSaveReview,
  navigate: (view) => setView(view, true),
  showPosition: (list, position) => (list === "fav" ? showFavoritePosition : showChannelPosition)(position),
  updateChecking: markUpdateCheck,
  offerUpdate: showUpdateModal,
});

// The automatic check waits a little, so that the page and a start-up file come first.
const AUTOMATIC_UPDATE_CHECK_DELAY = 1400;

// From the overview the lists are analysed again, whatever result there was.
function analyseFromOverview() {
  setView("diagnostics");
  runDiagnostics();
}

// A tab's view; Diagnostics shown without a result analyses the lists.
function showView(name) {
  setView(name);
  analyseWhenShown();
}

function onClick(id, handler) {
  byId(id).addEventListener("click", handler);
}

export function bind() {
  for (const tab of document.querySelectorAll(".tab[data-view]")) tab.addEventListener("click", () => showView(tab.dataset.view));
  for (const id of ["openChannelBtn", "overviewOpenChannelBtn"]) onClick(id, () => pickXml("channel"));
  for (const id of ["openFavBtn", "overviewOpenFavBtn"]) onClick(id, () => pickXml("fav"));
  for (const id of ["createFavBtn", "overviewCreateFavBtn"]) onClick(id, () => createNewFavoritesList());
  onClick("saveBtn", () => saveAll());
  for (const id of ["exportBtn", "overviewExportBtn", "diagnosticsExportBtn"]) onClick(id, () => exportDevicePair());
  onClick("newSessionBtn", startNewSession);
  onClick("undoBtn", () => undo());
  onClick("redoBtn", () => redo());
  onClick("overviewAnalyzeBtn", analyseFromOverview);
  onClick("readingModeBtn", cycleDensity);
  onClick("langBtn", toggleLanguage);
  onClick("zoomOutBtn", () => changeUiZoom(-5));
  onClick("zoomLevelBtn", resetUiZoom);
  onClick("zoomInBtn", () => changeUiZoom(5));
  for (const id of ["checkUpdatesBtn", "aboutCheckUpdatesBtn"]) onClick(id, () => checkForUpdates({ manual: true }));
  onClick("runDiagnosticsBtn", analyseLists);
  onClick("repairDiagnosticsBtn", repairLists);
  bindPaneButtons();
  bindDialogs();
  bindKeyboard();
  bindFlagPictures();
  bindUpdateDialog();
  bindSaveReview();
  bindPageKeys();
}

// The order matters: handlers before the empty workspace is drawn, the view before the start-up file opens.
export async function init() {
  loadUiSettings();
  applyUiZoom(display.uiZoom, { silent: true });
  loadKeyboardMemory();
  applyDensity(display.density);
  followWindowHeight();
  bind();
  setupSplitters();
  updateUndoButtons();
  // The language before the empty workspace, so that its first texts are drawn in it.
  applyLanguage(storedLanguage(), { silent: true });
  resetWorkspace({ silent: true });
  setView("overview", true);
  setTimeout(() => checkForUpdates({ manual: false }), AUTOMATIC_UPDATE_CHECK_DELAY);
  // Only the page in the application window has a window to close.
  if (new URLSearchParams(location.search).has("desktop_session")) listenForWindowClose();
  // The texts that name the system are right from the first command on.
  await Promise.all([learnPlatform(), loadStartupFile()]);
}
