// Group limits and favourite bit masks. Masks reach 53 bits, beyond what a double adds up exactly
// once bits are combined carelessly, so every mask is built and read as a BigInt and written as decimal text.
import { int } from "./helpers.js";
import { projectFormat } from "./formats.js";

// The highest group number a mask can hold.
export function favoriteGroupLimit() {
  return projectFormat().groupLimit;
}

// The bit of a group as a BigInt (0n outside 1 … limit), so that no caller can mix it into float sums.
export function favoriteGroupBit(group, limit = favoriteGroupLimit()) {
  const n = int(group);
  return n >= 1 && n <= limit ? 1n << BigInt(n - 1) : 0n;
}

// Or-ed rather than added: identical for distinct groups, and a repeated group cannot carry into the next bit.
export function favoriteMaskFromGroups(groups, limit) {
  let mask = 0n;
  for (const group of groups) mask |= favoriteGroupBit(group, limit);
  return mask.toString();
}

const DECIMAL = /^[+-]?\d+(?:\.\d*)?$/;

// A mask text, number or BigInt as an exact integer (fraction dropped); null when it is not a number.
// Decimal texts are read digit by digit, so a 53-bit mask never passes through a double.
function exactInteger(mask) {
  if (typeof mask === "bigint") return mask;
  const text = typeof mask === "number" ? null : String(mask ?? "").trim();
  if (text === "") return 0n;
  if (text !== null && DECIMAL.test(text)) return BigInt(text.split(".")[0]);
  const n = Number(mask);
  return Number.isFinite(n) ? BigInt(Math.trunc(n)) : null;
}

// A fixed-width stored mask wraps negative values; a plain number that is negative holds no group.
function readMask(mask) {
  const value = exactInteger(mask);
  if (value === null) return 0n;
  const width = projectFormat().maskWidth;
  if (width) return BigInt.asUintN(width, value);
  return value < 0n ? 0n : value;
}

// The group numbers (texts, ascending) whose bits are set, up to the smaller of the limit and groupCount.
export function favoriteGroupsFromMask(mask, groupCount = favoriteGroupLimit()) {
  const value = readMask(mask);
  const limit = Math.min(favoriteGroupLimit(), Number(groupCount));
  const groups = [];
  for (let n = 1, rest = value; n <= limit && rest > 0n; n++, rest >>= 1n) if (rest & 1n) groups.push(String(n));
  return groups;
}

// favoriteGroupsFromMask with each mask read once: masks repeat from record to record.
export function favoriteMaskReader(groupCount) {
  const read = new Map();
  return (mask) => {
    if (!read.has(mask)) read.set(mask, favoriteGroupsFromMask(mask, groupCount));
    return read.get(mask);
  };
}

const LEADING_INTEGER = /^\s*([+-]?\d+)/;

// True when the leading integer of the text is a positive power of two, checked on the exact digits.
export function isPowerOfTwo(value) {
  const m = LEADING_INTEGER.exec(String(value ?? ""));
  if (!m) return false;
  const n = BigInt(m[1]);
  return n > 0n && (n & (n - 1n)) === 0n;
}
