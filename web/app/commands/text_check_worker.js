// Beside the page: checks that a text the writer made is well-formed XML, counts its elements, and
// makes the text's part of a request body, so that a long list is checked and encoded off the page's thread.
// Each piece is scanned and encoded as it arrives, while the page still writes the next ones: at the
// end only the last piece is left to do. Record lines are held checked and encoded from one save to the
// next, so that a text after an edit costs what the edit changed.
import { Malformed, Scanner } from "../workspace/xml_scan.js";
import { escapedSlices } from "./json_slices.js";

const encoder = new TextEncoder();

// The JSON-escaped UTF-8 of a text. A pair of surrogates cut between two texts is escaped as two escapes
// in a row, which JSON reads as the one character.
function encoded(text) {
  const slices = Array.from(escapedSlices(text), (slice) => encoder.encode(slice));
  return slices.length === 1 ? slices[0] : joinedBytes(slices);
}

function joinedBytes(parts) {
  const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// Number → a record line checked apart ({counts, colon}) and encoded, or the error its check raised.
let held = new Map();
// Names and attribute lists of the held lines, checked once.
const lineScanner = new Scanner();

function hold(n, line) {
  try {
    held.set(n, { ...lineScanner.fragment(line), bytes: encoded(line) });
  } catch (error) {
    held.set(n, { error });
  }
}

class PieceCheck {
  constructor() {
    this.scanner = new Scanner();
    this.parts = [];
    this.error = null;
  }

  add(items) {
    if (this.error) return;
    try {
      for (const item of items) {
        if (typeof item === "string") {
          this.scanner.feed(item);
          this.parts.push(encoded(item));
          continue;
        }
        const line = held.get(item);
        if (!line) throw new Error("the checker no longer holds a line of the text");
        if (line.error) throw line.error;
        this.scanner.place(line);
        this.parts.push(line.bytes);
      }
    } catch (error) {
      this.error = error;
    }
  }

  end() {
    try {
      if (this.error) throw this.error;
      const counts = this.scanner.finish();
      return { counts, colon: this.scanner.colon, blob: new Blob([joinedBytes(this.parts)]) };
    } catch (error) {
      return { malformed: error instanceof Malformed, error: String(error?.message ?? error) };
    }
  }
}

// Each text's check until its end.
const checks = new Map();

self.onmessage = ({ data }) => {
  if (data.forget) return void (held = new Map());
  const { id, items, hold: lines, end } = data;
  if (!checks.has(id)) checks.set(id, new PieceCheck());
  const check = checks.get(id);
  if (!end) {
    // Held whatever the text's check found: later texts may use them.
    for (let i = 0; i < lines.length; i += 3) hold(lines[i], " ".repeat(lines[i + 2]) + lines[i + 1] + "\n");
    return check.add(items);
  }
  checks.delete(id);
  self.postMessage({ id, ...check.end() });
};
