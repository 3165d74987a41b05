// Picon file names: their comparable stems, variants and words, the similarity of two names, and the
// file names that are safe to write.
import { adapters } from "./page_scripts.js";

const IMAGE_NAME = /\.(?:png|jpe?g|webp)$/i;
// Words that say how a channel is sent, not which channel it is (ASCII word boundaries, as in the stem).
const REDUCED_WORDS = /\b(?:hd|sd|fhd|uhd|4k|tv|channel|canal|official|mpeg2|mpeg4|hevc|h264|h265)\b/g;
const UNSAFE_CHARACTERS = /[\\/:*?"<>|\x00-\x1f]/g;

export const isPiconImageName = (name) => IMAGE_NAME.test(name);

// The final "." with 2 to 5 letters or digits, lower-cased; ".png" when there is none.
export function piconExtension(name) {
  const match = /\.([a-z0-9]{2,5})$/i.exec(String(name ?? ""));
  return match ? `.${match[1].toLowerCase()}` : ".png";
}

export function piconMime(ext) {
  const text = String(ext ?? "").toLowerCase();
  if (text.includes("jpg") || text.includes("jpeg")) return "image/jpeg";
  if (text.includes("webp")) return "image/webp";
  return "image/png";
}

export function normalizedPiconStem(name) {
  const text = String(name ?? "");
  const dot = text.lastIndexOf(".");
  return adapters().normalizeChannelName(dot === -1 ? text : text.slice(0, dot));
}

const collapse = (text) => text.replace(/\s+/g, " ").trim();

// The stem, the stem without quality words, that without blanks, and that with numbers unpadded.
export function piconNameVariants(value) {
  const stem = normalizedPiconStem(value);
  const reduced = collapse(stem.replace(REDUCED_WORDS, " "));
  const variants = [stem, reduced, reduced.replaceAll(" ", ""), reduced.replace(/\d+/g, (digits) => digits.replace(/^0+(?=\d)/, ""))];
  return [...new Set(variants.filter(Boolean))];
}

export function piconTokenSet(value) {
  return new Set(normalizedPiconStem(value).split(" ").filter((word) => word.length > 1));
}

// Jaccard index of two token sets, 0–100.
export function tokenSimilarity(a, b) {
  if (!a.size || !b.size) return 0;
  let shared = 0;
  for (const token of a) if (b.has(token)) shared++;
  return Math.round((shared / (a.size + b.size - shared)) * 100);
}

export const piconSimilarity = (a, b) => tokenSimilarity(piconTokenSet(a), piconTokenSet(b));

// A name a file system accepts, ending in `ext`.
export function cleanPiconName(value, ext = ".png") {
  const name =
    String(value ?? "")
      .trim()
      .replace(UNSAFE_CHARACTERS, " ")
      .replace(/\s+/g, " ")
      .replace(/[. ]+$/, "") || "unnamed-picon";
  return name.toLowerCase().endsWith(String(ext).toLowerCase()) ? name : name + ext;
}

// As cleanPiconName, but an image extension other than `ext` is replaced rather than kept before it, so an
// edited logo.jpg becomes logo.png.
export function piconFileName(value, ext) {
  const text = String(value ?? "").trim();
  const other = IMAGE_NAME.test(text) && !text.toLowerCase().endsWith(ext.toLowerCase());
  return cleanPiconName(other ? text.slice(0, text.lastIndexOf(".")) : text, ext);
}
