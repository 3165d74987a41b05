// Which view is shown. Each view registers its drawing function, and what to let go of when it is left;
// switching draws the view it shows.
import { state } from "../workspace/state.js";
import { channelReady, pairReady } from "../workspace/models.js";
import { L } from "../commands/language.js";
import { requireWorkspace } from "../commands/preconditions.js";
import { TAB_LABELS } from "./translations.js";

// Views open to everyone; every other view needs a channel list, Favorites the pair.
const OPEN_VIEWS = new Set(["overview", "about"]);

const viewRenderers = {};
const viewLeavers = {};
let activeView = "overview";

export const currentView = () => activeView;

export function registerView(name, render, leave = null) {
  viewRenderers[name] = render;
  if (leave) viewLeavers[name] = leave;
}

export function renderCurrentView() {
  if (!state.channelDoc) return;
  viewRenderers[activeView]?.();
}

export function setView(name, force = false) {
  if (!force && !OPEN_VIEWS.has(name)) {
    if (name === "favorites") {
      if (!pairReady()) return void requireWorkspace(L("open Favorites", "فتح المفضلة"), { pair: true });
    } else if (!channelReady()) {
      return void requireWorkspace(L(`open ${name}`, `فتح ${TAB_LABELS[name]?.[1] ?? name}`));
    }
  }
  if (activeView !== name) viewLeavers[activeView]?.();
  activeView = name;
  // The frame's style folds what a view does not need in a short window.
  document.getElementById("app").dataset.view = name;
  for (const tab of document.querySelectorAll(".tab[data-view]")) tab.classList.toggle("active", tab.dataset.view === name);
  for (const view of document.querySelectorAll(".views > .view")) view.classList.toggle("active", view.id === `view-${name}`);
  renderCurrentView();
}

// The channel and favourite lists draw only the rows in sight: a change of the visible size redraws them.
export function renderListViewIfShown() {
  if (activeView === "channels" || activeView === "favorites") renderCurrentView();
}
