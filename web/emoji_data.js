// The emoji and flag tables of the on-screen keyboard and the language helpers.
(function (root) {
  const ORV_EMOJI_DATA = { groups: [], flags: {} };
  root.ORV_EMOJI_DATA = ORV_EMOJI_DATA;
  if (typeof module === "object" && module.exports) module.exports = ORV_EMOJI_DATA;
})(typeof globalThis !== "undefined" ? globalThis : this);
