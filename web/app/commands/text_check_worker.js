// Beside the page: checks that a text the writer made is well-formed XML, counts its elements, and
// makes the text's part of a request body, so that a long list is checked and encoded off the page's thread.
import { Malformed, scanText } from "../workspace/xml_scan.js";
import { escapedSlices } from "./json_slices.js";

const encoder = new TextEncoder();

// Pieces of each text until its end.
const received = new Map();

self.onmessage = ({ data: { id, piece, end } }) => {
  if (!end) {
    if (received.has(id)) received.get(id).push(piece);
    else received.set(id, [piece]);
    return;
  }
  const text = received.get(id)?.join("") ?? "";
  received.delete(id);
  try {
    const { counts, colon } = scanText(text);
    const blob = new Blob(Array.from(escapedSlices(text), (slice) => encoder.encode(slice)));
    self.postMessage({ id, counts, colon, blob });
  } catch (error) {
    self.postMessage({ id, malformed: error instanceof Malformed, error: String(error?.message ?? error) });
  }
};
