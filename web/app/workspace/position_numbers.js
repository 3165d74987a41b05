// The receiver sorts a list by its channel numbers (`lcn`), so a reorder that should reach it moves the
// records while every position keeps its number: each record takes the number of the place it lands on.
import { state } from "./state.js";

const MAIN_LISTS = new Set(["dvbs_video_list", "dvbs_radio_list"]);

const isMainList = (parent) => Boolean(parent) && parent.ownerDocument === state.channelDoc && MAIN_LISTS.has(parent.nodeName);

// Runs `reorder`, which only changes the order of `parent`'s children, and gives each position back its
// number. A position whose record had no number gives none.
export function keepingPositionNumbers(parent, reorder) {
  if (!isMainList(parent)) return reorder();
  const numbers = Array.from(parent.children, (child) => child.getAttribute("lcn"));
  const result = reorder();
  let position = 0;
  for (let child = parent.firstElementChild; child; child = child.nextElementSibling, position++) {
    const number = numbers[position];
    if (number !== null && number !== undefined && child.getAttribute("lcn") !== number) child.setAttribute("lcn", number);
  }
  return result;
}
