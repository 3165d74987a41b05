// What the page loads as classic scripts beside the modules (adapters.js, emoji_data.js): the list
// conversions and the emoji and flag tables. Every module reaches them through here.
export const adapters = () => globalThis.ORV_ADAPTERS;

export const emojiCategories = () => globalThis.ORV_EMOJI_CATEGORIES ?? [];

export const flagTable = () => globalThis.ORV_FLAGS ?? [];
