// Beside the page: checks that a text the writer made is well-formed XML, counts its elements, and
// makes the text's part of a request body, so that a long list is checked and encoded off the page's thread.
// Each piece is scanned and encoded as it arrives, while the page still writes the next ones: at the
// end only the last piece is left to do.
import { Malformed, Scanner } from "../workspace/xml_scan.js";
import { escapedSlices } from "./json_slices.js";

const encoder = new TextEncoder();

class PieceCheck {
  constructor() {
    this.scanner = new Scanner();
    // The JSON-escaped UTF-8 of the pieces. A pair of surrogates cut between two pieces is escaped as
    // two escapes in a row, which JSON reads as the one character.
    this.parts = [];
    this.error = null;
  }

  add(piece) {
    if (this.error) return;
    try {
      this.scanner.feed(piece);
      for (const slice of escapedSlices(piece)) this.parts.push(encoder.encode(slice));
    } catch (error) {
      this.error = error;
    }
  }

  end() {
    try {
      if (this.error) throw this.error;
      const counts = this.scanner.finish();
      return { counts, colon: this.scanner.colon, blob: new Blob(this.parts) };
    } catch (error) {
      return { malformed: error instanceof Malformed, error: String(error?.message ?? error) };
    }
  }
}

// Each text's check until its end.
const checks = new Map();

self.onmessage = ({ data: { id, piece, end } }) => {
  if (!checks.has(id)) checks.set(id, new PieceCheck());
  const check = checks.get(id);
  if (!end) return check.add(piece);
  checks.delete(id);
  self.postMessage({ id, ...check.end() });
};
