const assert = require("node:assert/strict");
const { test } = require("node:test");

test("the adapter and emoji scripts load under Node as they do in the page", () => {
  const adapters = require("../../web/adapters.js");
  const emoji = require("../../web/emoji_data.js");
  assert.equal(globalThis.ORV_ADAPTERS, adapters);
  assert.equal(globalThis.ORV_EMOJI_CATEGORIES, emoji.ORV_EMOJI_CATEGORIES);
  assert.equal(globalThis.ORV_FLAGS, emoji.ORV_FLAGS);
});
