// Text placed in the page's markup.
const MARKUP_ESCAPES = { "&": "&amp;", "<": "&lt;", ">": "&gt;", "'": "&#39;", '"': "&quot;" };

// Text made safe for markup, attribute values included.
export function esc(text) {
  return String(text ?? "").replace(/[&<>'"]/g, (c) => MARKUP_ESCAPES[c]);
}
