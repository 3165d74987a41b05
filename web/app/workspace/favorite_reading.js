// Reading a stored favourites list: the receiver's masks, or the group numbers an older release wrote.
import { attr, int } from "./helpers.js";
import { favoriteGroupLimit, favoriteMaskReader, isPowerOfTwo } from "./favorite_masks.js";
import { favoriteGroupNodes } from "./favorite_groups.js";
import { acceptOwnChanges } from "./xml_safe.js";

const DEFAULT_GROUP_NAME = /^FAV\d+$/i;

// Groups up to the first one still carrying a receiver default name ("FAV04") are the ones in use.
export function activeNamedGroupCount(groups) {
  let highest = 0;
  for (const group of groups) {
    if (DEFAULT_GROUP_NAME.test(attr(group, "favName").trim())) break;
    highest = Math.max(highest, int(attr(group, "numble")));
  }
  return highest || Math.min(groups.length, favoriteGroupLimit());
}

export function activeNamedFavoriteGroupCount(doc) {
  return activeNamedGroupCount(favoriteGroupNodes(doc));
}

// Ascending group numbers within the active groups, at least one of which no single-group mask can be.
export function looksLikeOrdinalValues(activeCount, values) {
  if (activeCount < 3 || values.length === 0) return false;
  if (values.some((v) => v < 1 || v > activeCount)) return false;
  if (values.every((v) => isPowerOfTwo(v))) return false;
  for (let group = 4; group <= activeCount; group++) {
    const singleMask = 2 ** (group - 1);
    if (singleMask > activeCount) break;
    if (values.includes(singleMask)) return false;
  }
  return values.every((v, i) => i === 0 || v >= values[i - 1]);
}

export function looksLikeV4OrdinalFavorites(doc) {
  const values = [];
  for (const node of doc.querySelectorAll("dvbs_video_list > channel, dvbs_radio_list > channel")) {
    const value = int(attr(node, "fav"));
    if (value > 0) values.push(value);
  }
  return looksLikeOrdinalValues(activeNamedFavoriteGroupCount(doc), values);
}

// Receiver form → editing form: one copy of each record per group of its mask, group after group and
// in list order within a group, the order the editing form keeps its records in. The copies hold the
// document's own values: a document known to be safe stays known so.
export function expandDeviceBitmaskFavoritesForEditing(doc) {
  const fileGroups = favoriteGroupNodes(doc).length;
  const groupsOf = favoriteMaskReader(fileGroups ? Math.min(favoriteGroupLimit(), fileGroups) : favoriteGroupLimit());
  for (const tag of ["dvbs_video_list", "dvbs_radio_list"]) {
    const list = doc.getElementsByTagName(tag)[0];
    if (!list) continue;
    const byGroup = [];
    for (const record of Array.from(list.children)) {
      for (const group of groupsOf(attr(record, "fav"))) {
        const copy = record.cloneNode(true);
        copy.setAttribute("fav", group);
        (byGroup[Number(group)] ??= doc.createDocumentFragment()).appendChild(copy);
      }
    }
    list.replaceChildren(...byGroup.filter(Boolean));
  }
  acceptOwnChanges(doc);
  return doc;
}
