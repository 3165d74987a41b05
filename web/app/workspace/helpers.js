// Small functions used all over the front end.

// An attribute's text, or the fallback when the element or the attribute is missing.
export function attr(node, name, fallback = "") {
  const value = node && node.getAttribute ? node.getAttribute(name) : null;
  return value === null ? fallback : value;
}

// The leading decimal integer of a text; 0 when there is none.
export function int(value) {
  const n = parseInt(String(value ?? ""), 10);
  return Number.isFinite(n) ? n : 0;
}

// A finite number from a number or a numeric text; the fallback for anything else, blank texts included.
export function numberValue(value, fallback = 0) {
  if (typeof value === "string" && value.trim() === "") return fallback;
  if (typeof value !== "string" && typeof value !== "number") return fallback;
  const n = Number(value);
  return Number.isFinite(n) ? n : fallback;
}

// Runs work given as steps (a generator) to its end in one go; answers its result.
export function finish(steps) {
  for (;;) {
    const { done, value } = steps.next();
    if (done) return value;
  }
}

// Sets [name, value] pairs in order.
export function setAttributes(node, pairs) {
  for (const [name, value] of pairs) node.setAttribute(name, value);
}

export function randomId() {
  if (globalThis.crypto && typeof globalThis.crypto.randomUUID === "function") return globalThis.crypto.randomUUID();
  return Math.random().toString(36).slice(2) + Date.now().toString(36);
}

// An identifier kept on the element object (never an attribute), so it is neither saved nor copied. A
// count is unique within the page, which is all it must be, and costs nothing beside a random one on the
// thousands of transponders of a long list.
let uids = 0;
export function uid(node, prefix) {
  if (!node.__orvUid) node.__orvUid = `${prefix}-${++uids}`;
  return node.__orvUid;
}
