// Favourites: the one module the rest of the application imports them from.
export {
  favoriteGroupLimit,
  favoriteCompatibilityLimit,
  favoriteGroupBit,
  favoriteMaskFromGroups,
  favoriteGroupsFromMask,
  isPowerOfTwo,
} from "./favorite_masks.js";
export { favoriteGroupOrder } from "./favorite_groups.js";
export {
  activeNamedFavoriteGroupCount,
  looksLikeV4OrdinalFavorites,
  expandDeviceBitmaskFavoritesForEditing,
} from "./favorite_reading.js";
export {
  collectFavoriteMembershipsFromDoc,
  expectedMainFavoriteMarkers,
  syncMainPrimaryFavoriteMarkers,
} from "./favorite_markers.js";
export { normalizeFavoritePair } from "./favorite_normalize.js";
export {
  preferredMainModelForFavoriteNode,
  mainModelForFavoriteNode,
  buildRelaxedFavoriteIndex,
  relaxedMainModelForFavorite,
  normalizeFavoriteName,
} from "./favorite_matching.js";
export {
  collectReceiverFavoritePlan,
  chooseCanonicalMainNode,
  prepareReceiverSafeSection,
  buildReceiverFavoriteDocument,
  verifyReceiverPair,
  prepareDevicePair,
} from "./receiver_pair.js";
