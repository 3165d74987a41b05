// The picon list: rows of 64 pixels drawn only around the view, each with a thumbnail made while its row
// is on the page and revoked as soon as the row goes, and the row's own edits.
import { esc } from "./markup.js";
import { L } from "../commands/language.js";
import { piconBlob } from "../commands/picons.js";
import { chooseChannelForPicon, piconById, renamePiconExport } from "../commands/picon_choices.js";
import { VirtualList } from "./virtual_list.js";
import { currentView } from "./navigation.js";

const byId = (id) => document.getElementById(id);
const ROW_PITCH = 64;

// Record id → object URL of its thumbnail, for drawn rows only.
const thumbnailUrls = new Map();
const reading = new Set();
let drawnIds = new Set();
let list = null;

const REASONS = {
  exact: ["Exact file/channel name", "اسم ملف/قناة مطابق تماماً"],
  normalized: ["Normalized file/channel name", "اسم ملف/قناة بعد التوحيد"],
  similar: ["Similar name", "اسم مشابه"],
};

function piconStatusLabel(picon) {
  if (picon.status === "matched") return L("Matched", "مطابق");
  if (picon.status === "suggested") return L(`Suggested ${picon.score}%`, `مقترح ${picon.score}%`);
  if (picon.status === "ambiguous") return L("Review", "للمراجعة");
  return L("Unmatched", "غير مطابق");
}

function channelCell({ candidates, matchedChannel }) {
  if (candidates.length > 1) {
    const options = candidates.map(({ channel, score, reason }) => {
      const selected = channel === matchedChannel ? " selected" : "";
      return `<option value="${esc(channel.uid)}" title="${esc(L(...REASONS[reason]))}"${selected}>${esc(`${channel.name} · ${score}%`)}</option>`;
    });
    return `<select class="picon-candidates" data-role="candidate"><option value="">${esc(L("Choose suggested channel…", "اختر القناة المقترحة…"))}</option>${options.join("")}</select>`;
  }
  const name = matchedChannel?.name ?? candidates[0]?.channel.name;
  return name ? `<span class="picon-channel">${esc(name)}</span>` : `<span class="picon-channel none">${esc(L("No suggestion", "لا يوجد اقتراح"))}</span>`;
}

function rowMarkup(picon) {
  const url = thumbnailUrls.get(picon.id);
  const details = [`${(picon.size / 1024).toFixed(1)} KB`];
  if (picon.editedBlob) details.push(L("Edited", "معدّل"));
  if (picon.relativePath !== picon.name) details.push(picon.relativePath);
  return (
    `<div class="picon-row ${picon.status}" data-id="${esc(picon.id)}">` +
    `<button type="button" class="picon-thumb" data-role="edit" title="${esc(L("Open large preview and edit", "فتح معاينة كبيرة وتحرير"))}"><img alt=""${url ? ` src="${url}"` : ""}></button>` +
    `<div class="picon-file"><b title="${esc(picon.name)}">${esc(picon.name)}</b><small>${esc(details.join(" · "))}</small></div>` +
    `<div class="picon-match">${channelCell(picon)}</div>` +
    `<input class="picon-export-name" data-role="name" value="${esc(picon.proposedName ?? "")}" autocomplete="off" spellcheck="false">` +
    `<span class="picon-badge">${esc(piconStatusLabel(picon))}</span></div>`
  );
}

// Revokes every thumbnail URL whose record is not in `keep` (a set of ids; all when it is empty).
export function releasePiconUrls(keep = new Set()) {
  for (const [id, url] of thumbnailUrls) {
    if (keep.has(id)) continue;
    URL.revokeObjectURL(url);
    thumbnailUrls.delete(id);
  }
}

// The view is left: no row counts as drawn, so images still being read get no URL either.
export function hidePiconThumbnails() {
  drawnIds = new Set();
  releasePiconUrls();
}

function showThumbnail(picon, url) {
  const image = list.element.querySelector(`.picon-row[data-id="${CSS.escape(picon.id)}"] img`);
  if (image) image.src = url;
}

// Thumbnails of the drawn rows; a hidden view keeps none. A row gone before its image is read gets no URL.
function hydrateVisiblePiconThumbs(rows) {
  drawnIds = new Set(currentView() === "picons" ? rows.map((picon) => picon.id) : []);
  releasePiconUrls(drawnIds);
  for (const picon of rows) {
    if (!drawnIds.has(picon.id) || thumbnailUrls.has(picon.id) || reading.has(picon.id)) continue;
    reading.add(picon.id);
    piconBlob(picon)
      .then((blob) => {
        if (!drawnIds.has(picon.id)) return;
        const url = URL.createObjectURL(blob);
        thumbnailUrls.set(picon.id, url);
        showThumbnail(picon, url);
      })
      .catch(() => {})
      .finally(() => reading.delete(picon.id));
  }
}

function rowList() {
  list ??= new VirtualList(byId("piconMatchScroller"), byId("piconMatchList"), {
    pitch: ROW_PITCH,
    renderRow: rowMarkup,
    above: 5,
    below: 6,
    onDraw: hydrateVisiblePiconThumbs,
  });
  return list;
}

// `fromTop` scrolls back to the first row; otherwise the list stays where it is.
export function renderPiconRows(rows, { fromTop = false } = {}) {
  if (fromTop) rowList().show(rows);
  else rowList().update(rows);
}

// A text in place of the rows.
export function showPiconListText(text) {
  rowList().showMessage(`<p class="picon-empty">${esc(text)}</p>`);
}

const rowId = (target) => target.closest(".picon-row")?.dataset.id;

// Typing an export name rematches that picon and changes only its badge; choosing a channel redraws.
export function bindPiconRows(openEditor) {
  const element = byId("piconMatchList");
  element.addEventListener("input", (event) => {
    if (event.target.dataset.role !== "name") return;
    const picon = renamePiconExport(rowId(event.target), event.target.value);
    if (!picon) return;
    const row = event.target.closest(".picon-row");
    row.className = `picon-row ${picon.status}`;
    row.querySelector(".picon-badge").textContent = piconStatusLabel(picon);
  });
  element.addEventListener("change", (event) => {
    if (event.target.dataset.role !== "candidate") return;
    chooseChannelForPicon(rowId(event.target), event.target.value);
  });
  element.addEventListener("click", (event) => {
    const button = event.target.closest('[data-role="edit"]');
    const picon = button && piconById(rowId(button));
    if (picon) openEditor(picon);
  });
}
