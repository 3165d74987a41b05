// Pure conversions between list files and the editor's form; no page access here.
(function (root) {
  const ORV_ADAPTERS = {};
  root.ORV_ADAPTERS = ORV_ADAPTERS;
  if (typeof module === "object" && module.exports) module.exports = ORV_ADAPTERS;
})(typeof globalThis !== "undefined" ? globalThis : this);
