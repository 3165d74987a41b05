// Primary favourite markers: of all main records of one service exactly one carries the mask of its groups.
import { state } from "./state.js";
import { attr, int } from "./helpers.js";
import { currentModels } from "./model_updates.js";
import { favoriteMaskFromGroups } from "./favorite_masks.js";
import { favoriteGroupOrder, sortByGroupOrder } from "./favorite_groups.js";
import { modelMatchingFavorite } from "./favorite_matching.js";

// Identity key → {key, type, groups (distinct, in group order), firstNode} over the workspace favourites
// list, read from its models once they are brought up to date.
export function collectFavoriteMembershipsFromDoc() {
  const memberships = new Map();
  if (!state.favDoc) return memberships;
  currentModels();
  for (const { node, type, key, fav: modelled } of state.favChannels) {
    // The model reads an empty value and a missing one alike; only the element tells them apart.
    const fav = modelled || attr(node, "fav", "0");
    if (fav === "0") continue;
    const number = int(fav);
    const entry = memberships.get(key);
    if (!entry) memberships.set(key, { key, type, groups: [number], firstNode: node });
    else if (!entry.groups.includes(number)) entry.groups.push(number);
  }
  const order = favoriteGroupOrder();
  for (const entry of memberships.values()) if (entry.groups.length > 1) sortByGroupOrder(entry.groups, order);
  return memberships;
}

// {marked: the main record element of each favourite service → the `fav` mask it should carry, multiGroupMemberships}.
// Every other main record should carry "0".
export function expectedMainFavoriteMarkers() {
  const memberships = collectFavoriteMembershipsFromDoc();
  const marked = new Map();
  for (const [key, favorite] of memberships) {
    const same = state.mainModelsByKey.get(key);
    if (same) marked.set(modelMatchingFavorite(same, favorite.firstNode).node, favoriteMaskFromGroups(favorite.groups));
  }
  let multiGroupMemberships = 0;
  for (const entry of memberships.values()) if (entry.groups.length > 1) multiGroupMemberships++;
  return { marked, multiGroupMemberships };
}

// Main records whose `fav` (absent reads "0") is not the marker they should carry, each with that marker.
export function markersOutOfStep() {
  const { marked, multiGroupMemberships } = expectedMainFavoriteMarkers();
  const changes = [];
  for (const models of [state.tv, state.radio]) {
    for (const { node, fav } of models) {
      const value = marked.get(node) ?? "0";
      if (fav !== value && attr(node, "fav", "0") !== value) changes.push([node, value]);
    }
  }
  return { changes, multiGroupMemberships };
}

// Sets every main record whose marker is out of step.
export function syncMainPrimaryFavoriteMarkers() {
  const { changes, multiGroupMemberships } = markersOutOfStep();
  let canonicalizedMain = 0;
  for (const [node, value] of changes) {
    node.setAttribute("fav", value);
    if (value === "0") canonicalizedMain++;
  }
  return { membershipChanges: changes.length, canonicalizedMain, multiGroupMemberships };
}
