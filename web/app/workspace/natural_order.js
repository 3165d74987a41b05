// Natural order of names: digits compare by value, case and accents are ignored ("Channel 2" before
// "Channel 10"), as the locale's collator orders them. Sorting tens of thousands of names through the
// collator is slow, so names of printable ASCII get a key that orders exactly as the collator would:
// each character becomes its rank among the ASCII characters in the collator's own order, and a run of
// digits becomes the digits' rank, its length and its digits without leading zeros.
const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: "base" });

export function naturalCompare(a, b) {
  return collator.compare(String(a ?? ""), String(b ?? ""));
}

const ASCII = Array.from({ length: 95 }, (_, i) => String.fromCharCode(32 + i));
const PRINTABLE = /^[\x20-\x7e]*$/;
const DIGITS = /[0-9]+/y;

// Character → its weight; characters the collator finds equal ("a", "A") share one.
function weights() {
  const sorted = ASCII.slice().sort(naturalCompare);
  const weight = new Map();
  let rank = 0;
  sorted.forEach((c, i) => {
    if (i > 0 && naturalCompare(sorted[i - 1], c) !== 0) rank++;
    weight.set(c, String.fromCharCode(0x100 + rank));
  });
  return weight;
}

let weight = weights();
const NUMBER = weight.get("0");

// The key of an ASCII name; null for any other name.
export function naturalKey(text) {
  const value = String(text ?? "");
  if (!weight || !PRINTABLE.test(value)) return null;
  let key = "";
  for (let i = 0; i < value.length; ) {
    const c = value[i];
    if (c >= "0" && c <= "9") {
      DIGITS.lastIndex = i;
      const run = DIGITS.exec(value)[0];
      const significant = run.replace(/^0+/, "") || "0";
      key += NUMBER + String.fromCharCode(0x100 + significant.length) + significant;
      i += run.length;
    } else {
      key += weight.get(c);
      i++;
    }
  }
  return key;
}

// Two names with their keys (null where a name has none): by the keys when both have one.
export function compareNamed(a, keyA, b, keyB) {
  if (keyA !== null && keyB !== null) return keyA < keyB ? -1 : keyA > keyB ? 1 : 0;
  return naturalCompare(a, b);
}

// Names ranked in natural order, kept from sort to sort: names that compare equal share a rank, and a sort
// after an edit places only the names it has not met, each by a binary search among the others.
let classes = [];
let rankOf = new Map();
// The most names one sort asked for since the ranks were last started afresh; names no list holds any
// more are let go once the ranks hold far more than that.
let largest = 0;

const byOrder = (a, b) => compareNamed(a.name, a.key, b.name, b.key);

// Every missing entry into the ranks at once: sorted, then merged with the ranks already made.
function mergeNames(missing) {
  missing.sort(byOrder);
  const merged = [];
  let i = 0;
  for (const entry of missing) {
    let order = -1;
    while (i < classes.length && (order = byOrder(classes[i], entry)) < 0) merged.push(classes[i++]);
    if (i < classes.length && order === 0) classes[i].names.push(entry.name);
    else if (merged.length && byOrder(merged.at(-1), entry) === 0) merged.at(-1).names.push(entry.name);
    else merged.push({ ...entry, names: [entry.name] });
  }
  classes = merged.concat(classes.slice(i));
}

function insertName(entry) {
  let low = 0;
  let high = classes.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (byOrder(classes[middle], entry) < 0) low = middle + 1;
    else high = middle;
  }
  if (low < classes.length && byOrder(classes[low], entry) === 0) classes[low].names.push(entry.name);
  else classes.splice(low, 0, { ...entry, names: [entry.name] });
}

// Name → rank for these names (and others met before); a lower rank comes first.
export function nameRanks(names) {
  if (rankOf.size > 2 * largest + 1000) {
    classes = [];
    rankOf = new Map();
    largest = 0;
  }
  largest = Math.max(largest, names.length);
  const missing = [];
  for (const name of names) {
    if (rankOf.has(name)) continue;
    rankOf.set(name, -1);
    missing.push({ name, key: naturalKey(name) });
  }
  if (!missing.length) return rankOf;
  // A search per name while that costs fewer comparisons than a merge.
  if (missing.length * Math.log2(classes.length + 2) < classes.length + missing.length) missing.forEach(insertName);
  else mergeNames(missing);
  classes.forEach((entry, rank) => {
    for (const name of entry.names) rankOf.set(name, rank);
  });
  return rankOf;
}

// A locale whose collator joins letters into one (Czech "ch", Danish "aa") cannot use keys built letter
// by letter: every pair of ASCII letters and digits is checked once, and any disagreement turns keys off.
function keysAgree() {
  const characters = "abcdefghijklmnopqrstuvwxyz0 -.";
  const keyed = [];
  for (const x of characters) for (const y of characters) for (const text of [x + y, `${x}${y}z`]) keyed.push({ text, key: naturalKey(text) });
  keyed.sort((a, b) => naturalCompare(a.text, b.text));
  return keyed.every((entry, i) => i === 0 || compareNamed(keyed[i - 1].text, keyed[i - 1].key, entry.text, entry.key) <= 0);
}

if (!keysAgree()) weight = null;
