// The splitters between panes: dragging one sets its pane's width variable; the widths are kept with
// the display settings.
import { uiZoomFactor } from "./display.js";
import { paneWidth, saveUiSettings, setPaneWidth } from "./ui_settings.js";
import { renderListViewIfShown } from "./navigation.js";

const PANE_VARIABLES = { channelInspector: "--inspector-w", satInspector: "--sat-inspector-w" };

// `direction` is -1 for a pane right of its splitter: dragging left widens it. `startValue`, when given,
// is read at the press. Pointer travel is in screen pixels; the frame's layout pixels are that divided
// by the zoom factor, so the edge follows the mouse.
export function bindHorizontalSplitter(splitter, { variable, min, max, direction, startValue }) {
  splitter.addEventListener("mousedown", (event) => {
    if (event.button !== 0) return;
    event.preventDefault();
    const startX = event.clientX;
    const start = startValue?.() || parseFloat(paneWidth(variable)) || min;
    const move = (e) => {
      const value = start + ((e.clientX - startX) / uiZoomFactor()) * direction;
      setPaneWidth(variable, Math.round(Math.min(max, Math.max(min, value))));
    };
    const up = () => {
      document.removeEventListener("mousemove", move);
      document.removeEventListener("mouseup", up);
      saveUiSettings();
      renderListViewIfShown();
    };
    document.addEventListener("mousemove", move);
    document.addEventListener("mouseup", up);
  });
}

export function setupSplitters() {
  for (const splitter of document.querySelectorAll(".pane-splitter[data-resize]")) {
    const pane = document.getElementById(splitter.dataset.resize);
    bindHorizontalSplitter(splitter, {
      variable: PANE_VARIABLES[splitter.dataset.resize] ?? "--tp-inspector-w",
      min: 260,
      max: 680,
      direction: -1,
      // The layout width, not the scaled one on the screen.
      startValue: () => pane?.offsetWidth,
    });
  }
  const favourite = {
    left: { variable: "--fav-left", min: 190, max: 620, direction: 1 },
    right: { variable: "--fav-right", min: 260, max: 680, direction: -1 },
  };
  for (const splitter of document.querySelectorAll(".fav-splitter[data-fav-split]")) {
    const options = favourite[splitter.dataset.favSplit];
    if (options) bindHorizontalSplitter(splitter, options);
  }
}
