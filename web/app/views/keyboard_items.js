// What the on-screen keyboard offers and remembers, without the page: key sets, emoji and flag items,
// the search, the recent and favourite lists, and deleting one character.

export const KEY_SETS = {
  english: [..."QWERTYUIOPASDFGHJKLZXCVBNM"],
  // The three letter rows of the Arabic layout, then ذ (on its number row) and the hamza alefs.
  arabic: [..."ضصثقفغعهخحجدشسيبلاتنمكطئءؤر", "لا", ..."ىةوزظذأإ"],
  numbers: [..."1234567890"],
  symbols: [
    ..."♦•·-_/\\()[]{}+&@#%*'\":;!?<>|~`^=",
    ..."€£$¥₽₹₺₫₩₦₱₴₡₲₵₸₪₭₮฿₫",
    ..."°′″±×÷≈≠≤≥∞√π→←↑↓↔↕✓✕",
  ],
};

export const SEARCHABLE_SETS = ["emoji", "flags", "recent", "favorites"];

export const RECENT_LIMIT = 80;
export const FAVORITES_LIMIT = 200;

// Every emoji of the table as a keyboard item, with its category.
export function emojiItems(categories) {
  return (categories ?? []).flatMap((category) =>
    category.items.map((item) => ({ ...item, type: "emoji", category: category.id, categoryName: category.name })),
  );
}

// Every flag as a keyboard item, found by its code too.
export function flagItems(flags) {
  return (flags ?? []).map((flag) => ({ ...flag, type: "flag", keywords: `${flag.keywords} ${flag.code}`.trim() }));
}

export const itemKey = (item) => `${item.type}|${item.char}`;

const matches = (q, ...fields) => fields.join(" ").toLowerCase().includes(q);

// The items a searchable set shows for the search text and, for emoji, the category ("all" for every one).
export function searchItems(set, items, search, category = "all") {
  const q = String(search ?? "").trim().toLowerCase();
  if (set === "emoji") {
    return items.filter((item) => (category === "all" || item.category === category) && matches(q, item.name, item.keywords, item.categoryName, item.char));
  }
  if (set === "flags") return items.filter((item) => matches(q, item.name, item.keywords, item.code, item.char));
  return items.filter((item) => matches(q, item.name, item.keywords, item.char));
}

// The list with the item at its front, once, cut to the limit.
export function withItemFirst(list, item, limit) {
  const key = itemKey(item);
  return [item, ...list.filter((other) => itemKey(other) !== key)].slice(0, limit);
}

// The list without the item when it holds it, else with it at the front.
export function toggledItem(list, item, limit) {
  const key = itemKey(item);
  return list.some((other) => itemKey(other) === key) ? list.filter((other) => itemKey(other) !== key) : withItemFirst(list, item, limit);
}

// A stored list: its items when the text is a JSON list of items, else empty.
export function storedItems(text) {
  try {
    const value = JSON.parse(text);
    return Array.isArray(value) ? value.filter((item) => item && typeof item.char === "string" && typeof item.type === "string") : [];
  } catch {
    return [];
  }
}

// Backspace: the selection goes, or else the one character before the caret, a surrogate pair counting as one.
export function deleteBackward(text, start, end = start) {
  if (start !== end) return { text: text.slice(0, start) + text.slice(end), caret: start };
  if (start <= 0) return { text, caret: 0 };
  const low = text.charCodeAt(start - 1);
  const high = start > 1 ? text.charCodeAt(start - 2) : 0;
  const width = low >= 0xdc00 && low <= 0xdfff && high >= 0xd800 && high <= 0xdbff ? 2 : 1;
  return { text: text.slice(0, start - width) + text.slice(start), caret: start - width };
}
