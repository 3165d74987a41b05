// A well-formedness scan of the texts the writer makes, one tag at a time and far faster than parsing
// them into a document: the XML declaration, elements, attributes, text and character or entity references.
// Anything else the writer never makes, so it fails the scan. Uses no document, so a worker can run it.

// Lone surrogates pass: written out as UTF-8 they become U+FFFD, as the browser's parser reads them.
export const NOT_XML_CHAR = /[^\t\n\r\u0020-\uFFFD]/;
const NAME = /^[:A-Z_a-z\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u02FF\u0370-\u037D\u037F-\u1FFF\u200C-\u200D\u2070-\u218F\u2C00-\u2FEF\u3001-\uD7FF\uF900-\uFDCF\uFDF0-\uFFFD\u{10000}-\u{EFFFF}][-.0-9:A-Z_a-z\u00B7\u00C0-\u00D6\u00D8-\u00F6\u00F8-\u037D\u037F-\u1FFF\u200C-\u200D\u203F-\u2040\u2070-\u218F\u2C00-\u2FEF\u3001-\uD7FF\uF900-\uFDCF\uFDF0-\uFFFD\u{10000}-\u{EFFFF}]*$/u;
const DECLARATION = /^<\?xml[ \t\r\n]+version[ \t\r\n]*=[ \t\r\n]*(["'])1\.[0-9]+\1([ \t\r\n]+encoding[ \t\r\n]*=[ \t\r\n]*(["'])[A-Za-z][-A-Za-z0-9._]*\3)?([ \t\r\n]+standalone[ \t\r\n]*=[ \t\r\n]*(["'])(yes|no)\5)?[ \t\r\n]*\?>/;
const REFERENCE = /^&(?:(amp|lt|gt|quot|apos)|#([0-9]+)|#x([0-9a-fA-F]+));/;

// One step: the text before the next tag, then an end tag (name) or a start tag (name, attributes, "/").
const STEP = /([^<]*)<(?:\/([^\s<>\/="']+)[ \t\r\n]*>|([^\s<>\/="']+)((?:[ \t\r\n]+[^\s<>\/="']+[ \t\r\n]*=[ \t\r\n]*(?:"[^"<]*"|'[^'<]*'))*)[ \t\r\n]*(\/?)>)/y;
const VALUES = /"[^"]*"|'[^']*'/g;
const AMPERSAND = /&/g;
const BLANK = /^[ \t\r\n]*$/;

export class Malformed extends Error {}

export const fail = () => {
  throw new Malformed();
};

// Every "&" in a piece of text starts a reference to a character XML allows, or to one of the five entities.
function checkReferences(piece) {
  for (AMPERSAND.lastIndex = 0; AMPERSAND.exec(piece); ) {
    const at = AMPERSAND.lastIndex - 1;
    const match = REFERENCE.exec(piece.slice(at, at + 12));
    if (!match) fail();
    if (!match[1]) {
      const code = match[2] ? Number.parseInt(match[2], 10) : Number.parseInt(match[3], 16);
      if (code > 0x10ffff || NOT_XML_CHAR.test(String.fromCodePoint(code))) fail();
    }
  }
}

function checkText(piece, inside) {
  if (!inside) return BLANK.test(piece) || fail();
  if (piece.includes("&")) checkReferences(piece);
  if (piece.includes("]]>")) fail();
}

// An expression for an attribute list of exactly these names, in this order, as the writer writes them.
function shapeOf(names) {
  return new RegExp(`^${names.map((name) => ` ${name.replaceAll(".", "\\.")}="[^"]*"`).join("")}$`);
}

export class Scanner {
  constructor() {
    this.colon = false;
    this.counts = new Map();
    // Names and attribute-name lists repeat on every record: each is checked once.
    this.names = new Set();
    // Name list → the expression that recognises it.
    this.attributeLists = new Map();
    this.lastShape = null;
    // The elements open, the root elements met, and what of the text waits for the next piece.
    this.open = [];
    this.roots = 0;
    this.rest = "";
    this.started = false;
  }

  name(name) {
    if (this.names.has(name)) return;
    if (!NAME.test(name)) fail();
    if (name.includes(":")) this.colon = true;
    this.names.add(name);
  }

  // The attribute names of a start tag, with the values taken out: valid, and none repeated. Records
  // repeat the names of the one before, which a single expression of those names recognises.
  attributes(list) {
    if (list.includes("&")) checkReferences(list);
    if (this.lastShape?.test(list)) return;
    const names = list.replace(VALUES, "");
    let shape = this.attributeLists.get(names);
    if (!shape) {
      const seen = names.split("=").map((name) => name.trim()).slice(0, -1);
      for (const name of seen) this.name(name);
      if (new Set(seen).size !== seen.length) fail();
      this.attributeLists.set(names, (shape = shapeOf(seen)));
    }
    this.lastShape = shape;
  }

  // Scans the next piece of a text. A tag or reference cut at a piece's end waits for the next piece,
  // so a text may be cut anywhere; `last` says that no piece follows.
  feed(piece, last = false) {
    if (NOT_XML_CHAR.test(piece)) fail();
    const text = this.rest + piece;
    let at = 0;
    if (!this.started) {
      // The declaration is read whole, from the text's first 200 characters.
      if (text.length < 200 && !last) {
        this.rest = text;
        return;
      }
      this.started = true;
      const declaration = DECLARATION.exec(text.slice(0, 200));
      at = declaration ? declaration[0].length : 0;
    }
    const { open } = this;
    for (;;) {
      STEP.lastIndex = at;
      const step = STEP.exec(text);
      if (!step) break;
      at = STEP.lastIndex;
      checkText(step[1], open.length > 0);
      if (step[2] !== undefined) {
        if (open.pop() !== step[2]) fail();
        continue;
      }
      const name = step[3];
      this.name(name);
      this.counts.set(name, (this.counts.get(name) ?? 0) + 1);
      if (step[4]) this.attributes(step[4]);
      if (!open.length && this.roots++) fail();
      if (!step[5]) open.push(name);
    }
    this.rest = text.slice(at);
  }

  // Content of its own, such as one record's line, scanned as if inside an element, with this scanner's
  // names and attribute lists but apart from its text: {counts, colon}, what it adds to a text it is
  // placed in; throws Malformed.
  fragment(text) {
    const within = [this.counts, this.open, this.roots, this.rest, this.started];
    // The open element "" stands for the one the content is placed in: no end tag can close it.
    this.counts = new Map();
    this.open = [""];
    this.roots = 1;
    this.rest = "";
    this.started = true;
    try {
      this.feed(text, true);
      if (this.open.length !== 1 || this.rest.includes("<")) fail();
      checkText(this.rest, true);
      // Names are checked once, so whether this text has one with a colon is read from the text.
      return { counts: this.counts, colon: text.replace(VALUES, "").includes(":") };
    } finally {
      [this.counts, this.open, this.roots, this.rest, this.started] = within;
    }
  }

  // Content scanned before stands here, inside the root element, between two tags.
  place({ counts, colon }) {
    if (!this.started) this.feed("", true);
    if (!this.open.length || !BLANK.test(this.rest)) fail();
    for (const [name, count] of counts) this.counts.set(name, (this.counts.get(name) ?? 0) + count);
    if (colon) this.colon = true;
  }

  // After the last piece: element name → how many the text holds; throws Malformed.
  finish() {
    this.feed("", true);
    if (this.open.length || this.roots !== 1 || !BLANK.test(this.rest)) fail();
    return this.counts;
  }
}

// Element name → how many the text holds, and whether a name has a colon (whose namespaces only a
// parser checks); throws Malformed.
export function scanText(text) {
  const scanner = new Scanner();
  scanner.feed(text, true);
  return { counts: scanner.finish(), colon: scanner.colon };
}
