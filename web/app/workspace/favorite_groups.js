// Favourite groups and records as a document holds them.
import { state } from "./state.js";
import { attr, int } from "./helpers.js";

// The `fav` children of the document's (first) `fav_group`, in order.
export function favoriteGroupNodes(doc) {
  const section = doc?.getElementsByTagName("fav_group")[0];
  return section ? Array.from(section.children).filter((child) => child.nodeName === "fav") : [];
}

// A group's number as an integer; a group without `numble` is numbered by its 1-based position.
export function groupNumberOf(group, position) {
  return group.hasAttribute("numble") ? int(group.getAttribute("numble")) : position + 1;
}

// The channel records of a list, TV lists then radio lists, each with its type.
export function favoriteRecords(doc) {
  const records = [];
  for (const [type, selector] of [["tv", "dvbs_video_list > channel"], ["radio", "dvbs_radio_list > channel"]]) {
    for (const node of doc.querySelectorAll(selector)) records.push({ node, type });
  }
  return records;
}

// Group number → position in the workspace favourites list; a number used twice keeps its later position.
export function favoriteGroupOrder() {
  const order = new Map();
  favoriteGroupNodes(state.favDoc).forEach((group, i) => order.set(groupNumberOf(group, i), i));
  return order;
}

// Sorts group numbers by their position in `order`; numbers of no group go last, as they came.
export function sortByGroupOrder(numbers, order) {
  const rank = (n) => order.get(n) ?? Infinity;
  return numbers.sort((a, b) => rank(a) - rank(b) || 0);
}

// The integer group number a record's `fav` names; records without `fav` name group 0.
export function recordGroupNumber(node) {
  return int(attr(node, "fav", "0"));
}
