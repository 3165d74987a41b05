// The review of a save: counts of what will be added, removed and changed against the file on disk, the
// records themselves, and Save or Cancel. A setting skips it for small changes.
import { esc } from "./markup.js";
import { L } from "../commands/language.js";
import { KINDS, differenceCount, differenceRow, differenceRows } from "./difference_rows.js";
import { VirtualList } from "./virtual_list.js";
import { closeModal, isModalOpen, openModal } from "./dialogs.js";
import { waitingForUser } from "./feedback.js";
import { storeJson, storedJson } from "../commands/local_store.js";

const byId = (id) => document.getElementById(id);
const SETTING_KEY = "orv-save-review";
// Fewer changed records than this are saved without a review when the setting asks for it.
const SMALL_CHANGE = 20;

const STATUS_WORDS = {
  onlyA: ["Removed", "يُحذف"],
  onlyB: ["Added", "يُضاف"],
  changed: ["Changed", "يتغيّر"],
};

let answer = null;
let list = null;

// Small changes skip the review unless the user asks to see every save.
function skipSmall() {
  return storedJson(SETTING_KEY)?.skipSmall !== false;
}

function counts(result) {
  return Object.keys(KINDS)
    .map((kind) => {
      const part = result[kind];
      return (
        `<div class="review-count"><b>${esc(L(...KINDS[kind]))}</b>` +
        `<span>${esc(L(`${part.onlyB.length} added · ${part.onlyA.length} removed · ${part.changed.length} changed`, `${part.onlyB.length} يُضاف · ${part.onlyA.length} يُحذف · ${part.changed.length} يتغيّر`))}</span></div>`
      );
    })
    .join("");
}

export function closeSaveReview(save) {
  if (!isModalOpen("saveReviewModal")) return;
  closeModal("saveReviewModal");
  const resolve = answer;
  answer = null;
  resolve?.(save);
}

// Resolves true to save. Nothing to review, or a small change with the setting on, saves at once.
export function showSaveReview({ name, result, note = "" }) {
  const total = differenceCount(result);
  if (!total || (skipSmall() && total < SMALL_CHANGE)) return Promise.resolve(true);
  byId("saveReviewText").textContent =
    L(`${total} record(s) of the file will differ from ${name} as it is on disk.`, `سيختلف ${total} سجل في الملف عن ${name} كما هو على القرص.`) +
    (note ? ` ${note}` : "");
  byId("saveReviewCounts").innerHTML = counts(result);
  byId("saveReviewSkipSmall").checked = skipSmall();
  openModal("saveReviewModal");
  list ??= new VirtualList(byId("saveReviewScroller"), byId("saveReviewList"), { pitch: 46, renderRow: differenceRow(STATUS_WORDS) });
  list.show(differenceRows(result, "all"));
  byId("saveReviewOk").focus();
  const decision = new Promise((resolve) => {
    answer?.(false);
    answer = resolve;
  });
  return waitingForUser(() => L("Review the changes before saving…", "راجع التغييرات قبل الحفظ…"), decision);
}

export function bindSaveReview() {
  byId("saveReviewOk").addEventListener("click", () => closeSaveReview(true));
  byId("saveReviewCancel").addEventListener("click", () => closeSaveReview(false));
  byId("saveReviewSkipSmall").addEventListener("change", (event) => storeJson(SETTING_KEY, { skipSmall: event.target.checked }));
}
