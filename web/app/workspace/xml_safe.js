// Characters that an XML 1.0 document can hold. Converted lists can bring others (control bytes of
// receiver texts); left in an attribute they make the written file unreadable.
import { DocumentChanges } from "./document_changes.js";

// With the u flag a lone surrogate is one code point outside every allowed range, so it goes too.
const UNSAFE = /[^\t\n\r\u0020-\uD7FF\uE000-\uFFFD\u{10000}-\u{10FFFF}]/u;
const UNSAFE_ALL = new RegExp(UNSAFE.source, "gu");

// The same test on a whole list, three times faster there: a character outside those ranges, or half a
// surrogate pair.
const OUTSIDE = /[^\t\n\r\u0020-\uFFFD]/;
const holdsUnsafe = (text) => OUTSIDE.test(text) || !text.isWellFormed();

export function xmlSafeText(text) {
  const value = String(text ?? "");
  return UNSAFE.test(value) ? value.replace(UNSAFE_ALL, "") : value;
}

function sanitizeElements(elements) {
  let changed = 0;
  // By name rather than through `attributes`, which makes an attribute node per value: several times slower.
  for (const element of elements) {
    for (const name of element.getAttributeNames()) {
      const value = element.getAttribute(name);
      if (UNSAFE.test(value)) {
        element.setAttribute(name, xmlSafeText(value));
        changed++;
      }
    }
  }
  return changed;
}

// Documents known to hold only safe values, each with the changes made since; the two newest are
// kept (the open pair).
const known = new Map();

// The elements the records changed or added, those inside added elements included; with `texts`, the
// added text nodes too.
function touchedElements(records, texts = false) {
  const touched = new Set();
  for (const record of records) {
    if (record.type === "attributes") touched.add(record.target);
    for (const node of record.addedNodes) {
      if (node.nodeType === 3 && texts) touched.add(node);
      if (node.nodeType !== 1) continue;
      touched.add(node);
      for (const inner of node.getElementsByTagName("*")) touched.add(inner);
    }
  }
  return touched;
}

// Documents read from a text: their names were checked by the parser.
const parsed = new WeakSet();

function watch(doc) {
  const changes = new DocumentChanges({ subtree: true, attributes: true, childList: true });
  changes.watch(doc);
  known.set(doc, changes);
  for (const [old, oldChanges] of known) {
    if (known.size <= 2) break;
    oldChanges.stop();
    known.delete(old);
  }
}

// A document read from a text without unsafe characters holds none: it need not be checked whole.
export function markSafeIfFrom(doc, text) {
  parsed.add(doc);
  if (!holdsUnsafe(String(text))) watch(doc);
}

// The elements and text nodes of a document read from a text that changed since it was last known to
// hold only safe values; null when it is not known so (then all of it must be checked).
export function changedSinceSafe(doc) {
  const changes = known.get(doc);
  return changes && parsed.has(doc) ? touchedElements(changes.peek(), true) : null;
}

// Changes made since the last check that hold only safe values (a caller's own corrections, made right
// after a check) need no check of their own.
export function acceptOwnChanges(doc) {
  known.get(doc)?.take();
}

// Attribute values only; text content is left as it is. Returns the number of attributes changed. A
// document checked before is checked again only where it changed since.
export function sanitizeDocumentXml(doc) {
  if (!doc) return 0;
  const changes = known.get(doc);
  if (!changes) {
    const changed = sanitizeElements(doc.getElementsByTagName("*"));
    watch(doc);
    return changed;
  }
  const changed = sanitizeElements(touchedElements(changes.take()));
  // Its own corrections leave the document safe.
  changes.take();
  return changed;
}
