// Primary favourite markers: of all main records of one service exactly one carries the mask of its groups.
import { state } from "./state.js";
import { attr, int } from "./helpers.js";
import { currentModels } from "./model_updates.js";
import { favoriteMaskFromGroups } from "./favorite_masks.js";
import { favoriteGroupOrder, sortByGroupOrder } from "./favorite_groups.js";
import { modelMatchingFavorite } from "./favorite_matching.js";

// A service's membership from its favourites records in list order: {type, groups (distinct, in group
// order), firstNode}, or null when no record names a group.
function membershipOf(models, order) {
  let membership = null;
  for (const { node, type, fav: modelled } of models) {
    // The model reads an empty value and a missing one alike; only the element tells them apart.
    const fav = modelled || attr(node, "fav", "0");
    if (fav === "0") continue;
    const number = int(fav);
    if (!membership) membership = { type, groups: [number], firstNode: node };
    else if (!membership.groups.includes(number)) membership.groups.push(number);
  }
  if (membership?.groups.length > 1) sortByGroupOrder(membership.groups, order);
  return membership;
}

// Identity key → {key, type, groups (distinct, in group order), firstNode} over the workspace favourites
// list, read from its models once they are brought up to date.
export function collectFavoriteMembershipsFromDoc() {
  const memberships = new Map();
  if (!state.favDoc) return memberships;
  currentModels();
  const order = favoriteGroupOrder();
  for (const [key, models] of state.favModelsByKey) {
    const membership = membershipOf(models, order);
    if (membership) memberships.set(key, { key, ...membership });
  }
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

// Puts the markers of these services' main records in step: the same as syncing them all, when the
// records of every other service already are. The models must be current. Answers what it changed.
export function syncFavoriteMarkersOf(keys) {
  let membershipChanges = 0;
  let canonicalizedMain = 0;
  const order = favoriteGroupOrder();
  for (const key of keys) {
    const main = state.mainModelsByKey.get(key);
    if (!main) continue;
    const membership = membershipOf(state.favModelsByKey.get(key) ?? [], order);
    const marked = membership ? modelMatchingFavorite(main, membership.firstNode).node : null;
    const mask = membership ? favoriteMaskFromGroups(membership.groups) : "0";
    for (const { node, fav } of main) {
      const value = node === marked ? mask : "0";
      if (fav === value || attr(node, "fav", "0") === value) continue;
      node.setAttribute("fav", value);
      membershipChanges++;
      if (value === "0") canonicalizedMain++;
    }
  }
  return { membershipChanges, canonicalizedMain };
}
