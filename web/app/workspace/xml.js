// Velmora XML: the browser's reader, the receiver's exact writer, sections, angles and polarisation.
import { markSafeIfFrom } from "./xml_safe.js";
import { finish } from "./helpers.js";

const DECLARATION = "<?xml version='1.0' encoding='UTF-8' standalone='no' ?>";
const ELEMENT_NODE = 1;
const TEXT_NODE = 3;

// Where this browser puts its parse-error element; learnt once from a text that cannot parse.
let parserErrorNamespace;
function parseErrorNamespace(parser) {
  if (parserErrorNamespace === undefined) {
    const broken = parser.parseFromString("<", "application/xml");
    parserErrorNamespace = broken.getElementsByTagName("parsererror")[0]?.namespaceURI ?? null;
  }
  return parserErrorNamespace;
}

// Whether the parser reported an error. It puts its report first in the root it read, or makes the
// report the document when it read no root; searching the whole tree would cost as much as a third of
// the parse on a long list.
function hasParseError(doc, namespace) {
  const root = doc.documentElement;
  if (!root) return true;
  const first = root.firstElementChild;
  if (first?.localName === "parsererror" && first.namespaceURI === namespace) return true;
  return root.namespaceURI === namespace && doc.getElementsByTagNameNS(namespace, "parsererror").length > 0;
}

// A whole, well-formed document or an error; no recovery, no partial tree.
function readXml(text, label) {
  const parser = new DOMParser();
  const doc = parser.parseFromString(String(text), "application/xml");
  if (hasParseError(doc, parseErrorNamespace(parser))) throw new Error(`${label} is not valid XML.`);
  return doc;
}

// A list read from a text: known safe when the text holds no unsafe character.
export function parseXml(text, label) {
  const doc = readXml(text, label);
  markSafeIfFrom(doc, text);
  return doc;
}

// Attribute values: tab, line feed and carriage return are written as references,
// because a reader turns the literal characters into blanks.
const ATTRIBUTE_ESCAPES = {
  "&": "&amp;",
  "<": "&lt;",
  ">": "&gt;",
  '"': "&quot;",
  "'": "&apos;",
  "\t": "&#9;",
  "\n": "&#10;",
  "\r": "&#13;",
};
const TEXT_ESCAPES = { "&": "&amp;", "<": "&lt;", ">": "&gt;" };

const ATTRIBUTE_SPECIALS = /[&<>"'\t\n\r]/;
const TEXT_SPECIALS = /[&<>]/;

function escapeAttribute(value) {
  return ATTRIBUTE_SPECIALS.test(value) ? value.replace(/[&<>"'\t\n\r]/g, (c) => ATTRIBUTE_ESCAPES[c]) : value;
}

function escapeText(value) {
  return TEXT_SPECIALS.test(value) ? value.replace(/[&<>]/g, (c) => TEXT_ESCAPES[c]) : value;
}

const BLANK = /^[ \t\r\n]*$/;

let browserWriter;

// A record (no children, no namespace) written by the browser's own serializer, which escapes
// attribute values as this writer does except for the apostrophe, in about half the time.
// Null where the browser would add a namespace declaration.
function writeRecord(node) {
  browserWriter ??= new XMLSerializer();
  const text = browserWriter.serializeToString(node);
  if (text.includes("xmlns")) return null;
  const line = text.slice(0, -2) + " />";
  return line.includes("'") ? line.replaceAll("'", "&apos;") : line;
}

// The start of an element's line, as pieces joined once: far less garbage than growing strings, and
// `getAttributeNames` avoids making an attribute node per value.
function startTag(node, indent) {
  const line = [indent, "<", node.nodeName];
  for (const name of node.getAttributeNames()) line.push(" ", name, '="', escapeAttribute(node.getAttribute(name)), '"');
  return line;
}

function hasElementChild(node) {
  for (let child = node.firstChild; child; child = child.nextSibling) if (child.nodeType === ELEMENT_NODE) return true;
  return false;
}

function textOf(node) {
  let text = "";
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (child.nodeType === TEXT_NODE && !BLANK.test(child.nodeValue)) text += child.nodeValue;
  }
  return text;
}

// One line per element.
function writeElement(node, indent, lines, records) {
  const record = node.firstChild === null && node.namespaceURI === null ? (records?.known?.(node) ?? writeRecord(node)) : null;
  if (record !== null) {
    records?.wrote?.(node, record);
    lines.pushRecord(indent, record);
    return;
  }
  const line = startTag(node, indent);
  if (!hasElementChild(node)) {
    const text = textOf(node);
    line.push(text ? ">" + escapeText(text) + "</" + node.nodeName + ">" : " />");
    lines.push(line.join(""));
    return;
  }
  line.push(">");
  lines.push(line.join(""));
  const inner = indent + "  ";
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (child.nodeType === ELEMENT_NODE) writeElement(child, inner, lines, records);
  }
  lines.push(indent + "</" + node.nodeName + ">");
}

// Records written between two pauses: some 20 ms of writing.
const RECORDS_A_STEP = 4000;

// The root and its sections, pausing within a section every few thousand records; deeper elements
// are written in one go.
function* writingElement(node, indent, lines, records, depth) {
  if (depth > 1 || !hasElementChild(node)) return writeElement(node, indent, lines, records);
  const line = startTag(node, indent);
  line.push(">");
  lines.push(line.join(""));
  const inner = indent + "  ";
  let written = 0;
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (child.nodeType !== ELEMENT_NODE) continue;
    if (depth === 0) yield* writingElement(child, inner, lines, records, 1);
    else writeElement(child, inner, lines, records);
    if (++written % RECORDS_A_STEP === 0) {
      lines.cut();
      yield;
    }
  }
  lines.push(indent + "</" + node.nodeName + ">");
}

// The text in pieces of a step's worth of lines, each line ending with a line break: a long list's text
// joined or handed on in one go is one long task. A piece is its lines, not yet joined, with the record
// text of each line that is a record's when the writer keeps records' lines (a record's line is its
// indentation and that text): a checker that already holds a record's line needs only its place.
class Pieces {
  lines = [];
  records = [];
  pieces = [];
  constructor(onPiece, keepsRecords) {
    this.onPiece = onPiece;
    this.keepsRecords = keepsRecords;
  }
  push(line) {
    this.lines.push(line);
  }
  pushRecord(indent, record) {
    if (this.keepsRecords) this.records[this.lines.length] = record;
    this.lines.push(indent + record);
  }
  cut() {
    const piece = { lines: this.lines, records: this.records };
    this.pieces.push(piece);
    this.onPiece?.(piece);
    this.lines = [];
    this.records = [];
  }
}

// The text of pieces (the writer's, or pieces of text), or of some of a piece's lines.
export const linesText = (lines) => (lines.length ? lines.join("\n") + "\n" : "");
export const piecesText = (pieces) => pieces.map((piece) => (typeof piece === "string" ? piece : linesText(piece.lines))).join("");

// The receiver's form: fixed declaration, two-blank indentation, one element per line, in steps (a
// generator) so that a caller can let the page draw while a long list is written; answers the text's
// pieces (see Pieces). `records.known(node)` gives the line of a record already written (or undefined),
// `records.wrote(node, line)` receives each record's line; `onPiece(piece)` receives each piece as it is made.
export function* serializingPieces(doc, records = null, onPiece = null) {
  const root = doc && doc.documentElement;
  if (!root) throw new Error("XML document has no root element.");
  const text = new Pieces(onPiece, records !== null);
  text.push(DECLARATION);
  yield* writingElement(root, "", text, records, 0);
  text.cut();
  return text.pieces;
}

// The text in one go.
export const serialize = (doc, records = null) => piecesText(finish(serializingPieces(doc, records)));

// A copy of a document in which the first element of each named tag is copied without its content: far
// cheaper than a whole copy when that content is about to be replaced.
export function copyWithoutContent(doc, tags) {
  const emptied = new Set(tags.map((tag) => firstElement(doc, tag)).filter(Boolean));
  const ancestors = new Set();
  for (const node of emptied) for (let up = node.parentNode; up && up !== doc; up = up.parentNode) ancestors.add(up);
  const copy = doc.cloneNode(false);
  const copyInto = (target, from) => {
    for (let child = from.firstChild; child; child = child.nextSibling) {
      if (!ancestors.has(child)) {
        target.appendChild(copy.importNode(child, !emptied.has(child)));
        continue;
      }
      const shell = target.appendChild(copy.importNode(child, false));
      copyInto(shell, child);
    }
  };
  copyInto(copy, doc);
  return copy;
}

function firstElement(doc, tag) {
  return tag ? doc.getElementsByTagName(tag)[0] ?? null : null;
}

// The first element named tag; created empty after the section named `afterSelector`, else at the end.
export function ensureSection(doc, tag, afterSelector) {
  const existing = firstElement(doc, tag);
  if (existing) return existing;
  const root = doc.documentElement;
  const section = doc.createElement(tag);
  const after = firstElement(doc, afterSelector);
  if (after && after.parentNode === root && after.nextSibling) root.insertBefore(section, after.nextSibling);
  else root.appendChild(section);
  return section;
}

export function xmlDocTemplate() {
  // Not watched for safety: a conversion fills it with every record, and the repair then reads them all anyway.
  return readXml(
    `${DECLARATION}\n<LIST><satellite /><fav_group /><dvbs_video_list /><dvbs_radio_list /></LIST>\n`,
    "Internal channel database",
  );
}

export function favDocTemplate() {
  return readXml(
    `${DECLARATION}\n<LIST><fav_group /><dvbs_video_list /><dvbs_radio_list /></LIST>\n`,
    "Internal favorites database",
  );
}

const ANGLE_TEXT = /^(\d+)(?:\.(\d+))?\s*([EW])?$/;

// "19.2E" → 192, "30.0W" → 3300: tenths of a degree counted eastwards, 0 … 3599.
export function angleTextToNumber(text) {
  const cleaned = String(text ?? "").trim().toUpperCase().replace(/°/g, "");
  const m = ANGLE_TEXT.exec(cleaned);
  if (!m) throw new Error(`Invalid orbital position: ${text}`);
  // Rounded on the decimal digits themselves, so 12.45 gives 125 as written, not 124 as a float would.
  const decimals = m[2] ?? "";
  const tenths = Number(m[1]) * 10 + Number(decimals[0] ?? 0) + (Number(decimals[1] ?? 0) >= 5 ? 1 : 0);
  if (tenths > 3600) throw new Error(`Orbital position is out of range: ${text}`);
  return m[3] === "W" ? (3600 - tenths) % 3600 : tenths % 3600;
}

export function angleNumberToText(number) {
  if (typeof number !== "number" || !Number.isFinite(number)) return "";
  const n = ((Math.round(number) % 3600) + 3600) % 3600;
  if (n === 0) return "0.0E";
  if (n <= 1800) return (n / 10).toFixed(1) + "E";
  return ((3600 - n) / 10).toFixed(1) + "W";
}

const POLAR_FORMS = {
  V: "V", VERTICAL: "V", 1: "V",
  H: "H", HORIZONTAL: "H", 0: "H",
  L: "L", LEFT: "L", 2: "L",
  R: "R", RIGHT: "R", 3: "R",
};

export function normalizePolar(value) {
  const key = String(value ?? "").trim().toUpperCase();
  return Object.hasOwn(POLAR_FORMS, key) ? POLAR_FORMS[key] : "H";
}
