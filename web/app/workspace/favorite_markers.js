// Primary favourite markers: of all main records of one service exactly one carries the mask of its groups.
import { state } from "./state.js";
import { attr } from "./helpers.js";
import { keysNow } from "./model_updates.js";
import { favoriteMaskFromGroups } from "./favorite_masks.js";
import { favoriteGroupOrder, favoriteRecords, recordGroupNumber, sortByGroupOrder } from "./favorite_groups.js";
import { modelMatchingFavorite } from "./favorite_matching.js";

// Identity key → {key, type, groups (distinct, in group order), firstNode} over the workspace favourites list.
export function collectFavoriteMembershipsFromDoc() {
  const memberships = new Map();
  if (!state.favDoc) return memberships;
  const keyOf = keysNow();
  for (const { node, type } of favoriteRecords(state.favDoc)) {
    if (attr(node, "fav", "0") === "0") continue;
    const key = keyOf(node, type);
    const number = recordGroupNumber(node);
    const entry = memberships.get(key);
    if (!entry) memberships.set(key, { key, type, groups: [number], firstNode: node });
    else if (!entry.groups.includes(number)) entry.groups.push(number);
  }
  const order = favoriteGroupOrder();
  for (const entry of memberships.values()) if (entry.groups.length > 1) sortByGroupOrder(entry.groups, order);
  return memberships;
}

// {expected: main record element → the `fav` text it should carry (tv then radio order), multiGroupMemberships}.
export function expectedMainFavoriteMarkers() {
  const memberships = collectFavoriteMembershipsFromDoc();
  const expected = new Map();
  const byKey = new Map();
  for (const model of state.tv.concat(state.radio)) {
    expected.set(model.node, "0");
    const same = byKey.get(model.key);
    if (same) same.push(model);
    else byKey.set(model.key, [model]);
  }
  for (const [key, same] of byKey) {
    const favorite = memberships.get(key);
    if (favorite) expected.set(modelMatchingFavorite(same, favorite.firstNode).node, favoriteMaskFromGroups(favorite.groups));
  }
  let multiGroupMemberships = 0;
  for (const entry of memberships.values()) if (entry.groups.length > 1) multiGroupMemberships++;
  return { expected, multiGroupMemberships };
}

// Sets every main record whose `fav` (absent reads "0") differs from its expected marker.
export function syncMainPrimaryFavoriteMarkers() {
  const { expected, multiGroupMemberships } = expectedMainFavoriteMarkers();
  let membershipChanges = 0;
  let canonicalizedMain = 0;
  for (const [node, value] of expected) {
    const current = attr(node, "fav", "0");
    if (current === value) continue;
    node.setAttribute("fav", value);
    membershipChanges++;
    if (value === "0") canonicalizedMain++;
  }
  return { membershipChanges, canonicalizedMain, multiGroupMemberships };
}
