// Characters that an XML 1.0 document can hold. Converted lists can bring others (control bytes of
// receiver texts); left in an attribute they make the written file unreadable.

// With the u flag a lone surrogate is one code point outside every allowed range, so it goes too.
const UNSAFE = /[^\t\n\r\u0020-\uD7FF\uE000-\uFFFD\u{10000}-\u{10FFFF}]/u;
const UNSAFE_ALL = new RegExp(UNSAFE.source, "gu");

export function xmlSafeText(text) {
  const value = String(text ?? "");
  return UNSAFE.test(value) ? value.replace(UNSAFE_ALL, "") : value;
}

// Attribute values only; text content is left as it is. Returns the number of attributes changed.
export function sanitizeDocumentXml(doc) {
  if (!doc) return 0;
  let changed = 0;
  // By name rather than through `attributes`, which makes an attribute node per value: several times slower.
  for (const element of doc.getElementsByTagName("*")) {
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
