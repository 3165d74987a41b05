// The two channel lists of the Favorites view: only the rows around the window exist, redrawn once per
// frame while scrolling, each list keeping its scroll position across redraws.
import { esc } from "./markup.js";
import { isMarker } from "../workspace/markers.js";
import { L } from "../commands/language.js";
import { favRowHeight } from "./display.js";
import { onWorkspace } from "../workspace/events.js";

const BEYOND = 8;
// Scroll positions by list ("current", "available"); a new session's lists start at their top.
export const favScroll = { current: 0, available: 0 };
onWorkspace("workspace-reset", () => Object.assign(favScroll, { current: 0, available: 0 }));
// What each list shows now, for its event handlers.
export const mounted = { current: null, available: null };

function rowHtml(model, position, mode, selected, top, height) {
  const classes = ["fav-row"];
  if (selected) classes.push("selected");
  if (isMarker(model)) classes.push("marker-row");
  const cell =
    mode === "current"
      ? `<button type="button" class="position-btn" data-position="${position}" title="${esc(L("Click to move this channel to another position inside this favorite group", "انقر لنقل هذه القناة إلى موقع آخر داخل مجموعة المفضلة هذه"))}">${position}</button>`
      : `<span class="fav-add">+</span>`;
  const badge = isMarker(model) ? `<span class="marker-badge">MARKER</span> ` : "";
  return (
    `<div class="${classes.join(" ")}" draggable="true" data-row="${position - 1}" style="top:${top}px;height:${height}px">` +
    `<span class="grip">☷</span>${cell}` +
    `<div class="fav-text"><div class="fav-name" title="${esc(model.name)}">${badge}${esc(model.name)}</div>` +
    `<div class="fav-detail">${esc(model.angle)} · ${esc(model.freq)} ${esc(model.polar)} · SID ${esc(model.sid)}</div></div>` +
    `<span class="pill">${model.hd ? "HD" : "SD"}</span></div>`
  );
}

// Draws the rows from eight above the visible area to eight below it.
// A scroll that keeps the same rows in the window leaves them, so a click in progress keeps its row.
function drawRows(list, scrolled = false) {
  const { container, models, mode, selectedSet } = list;
  const h = favRowHeight();
  const height = container.clientHeight || 500;
  const top = container.scrollTop;
  const first = Math.max(0, Math.floor(top / h) - BEYOND);
  const last = Math.min(models.length, Math.ceil((top + height) / h) + BEYOND);
  if (scrolled && list.first === first && list.last === last) return;
  Object.assign(list, { first, last });
  let html = "";
  for (let i = first; i < last; i++) html += rowHtml(models[i], i + 1, mode, selectedSet.has(models[i].node), i * h, h);
  list.space.innerHTML = html;
}

export function mountFavoriteVirtualList({ container, models, mode, selectedSet }) {
  if (!models.length) {
    mounted[mode] = null;
    container.innerHTML = `<div class="fav-empty">${esc(mode === "current" ? L("No channels in this favorite group", "لا توجد قنوات في مجموعة المفضلة هذه") : L("No matching channels", "لا توجد قنوات مطابقة"))}</div>`;
    return;
  }
  const space = document.createElement("div");
  space.className = "fav-space";
  space.style.height = `${models.length * favRowHeight()}px`;
  container.replaceChildren(space);
  const list = { container, space, models, mode, selectedSet };
  mounted[mode] = list;
  container.scrollTop = Math.min(favScroll[mode], Math.max(0, models.length * favRowHeight() - container.clientHeight));
  drawRows(list);
}

const pending = new Set();

// Scrolling stores the position and redraws the list once per frame.
export function bindFavoriteScroll(container, mode) {
  container.addEventListener(
    "scroll",
    () => {
      favScroll[mode] = container.scrollTop;
      if (pending.has(mode)) return;
      pending.add(mode);
      requestAnimationFrame(() => {
        pending.delete(mode);
        if (mounted[mode]?.container === container) drawRows(mounted[mode], true);
      });
    },
    { passive: true },
  );
}

// The model of the row an event happened in, and its list.
export function rowOf(target, mode) {
  const row = target instanceof Element ? target.closest(".fav-row") : null;
  const list = mounted[mode];
  return row && list ? list.models[Number(row.dataset.row)] ?? null : null;
}
