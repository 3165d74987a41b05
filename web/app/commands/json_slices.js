// JSON text made in slices of a few million characters, so that a long text can be escaped and encoded
// one task at a time, or beside the page in a worker.
export const SLICE = 1 << 22;

export const isLong = (value) => typeof value === "string" && value.length > SLICE;

// A string value escaped for JSON, without its quotes, in slices.
export function* escapedSlices(text) {
  for (let start = 0; start < text.length; ) {
    const end = sliceEnd(text, start);
    yield JSON.stringify(text.slice(start, end)).slice(1, -1);
    start = end;
  }
}

// A slice never ends between the two halves of a surrogate pair, which would be escaped one by one.
function sliceEnd(text, start) {
  const end = Math.min(text.length, start + SLICE);
  const code = text.charCodeAt(end);
  return code >= 0xdc00 && code <= 0xdfff ? end + 1 : end;
}

// A string already escaped and encoded (a Blob of `escapedSlices` in UTF-8), to be placed in a body as is.
export class EncodedString {
  constructor(blob) {
    this.blob = blob;
  }
}

// The JSON text of a flat object in pieces: strings of about SLICE characters or fewer, and the Blobs of
// its encoded strings.
export function* jsonPieces(body) {
  let pending = "{";
  let separator = "";
  for (const [key, value] of Object.entries(body)) {
    if (value === undefined) continue;
    pending += separator + JSON.stringify(key) + ":";
    separator = ",";
    if (value instanceof EncodedString) {
      yield pending + '"';
      yield value.blob;
    } else if (isLong(value)) {
      yield pending + '"';
      yield* escapedSlices(value);
    } else {
      pending += JSON.stringify(value);
      continue;
    }
    pending = '"';
  }
  yield pending + "}";
}
