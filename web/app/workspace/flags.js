// Countries by code, from the flag table of the emoji data file.
import { flagTable } from "./page_scripts.js";

let byCode = null;

function flagsByCode() {
  if (byCode && byCode.size === flagTable().length) return byCode;
  byCode = new Map(flagTable().map((entry) => [String(entry.code).toUpperCase(), entry]));
  return byCode;
}

// The country info {code, flag, name} of a code; unknown codes keep their text, the empty one is International.
export function flagInfo(code) {
  const upper = String(code ?? "").trim().toUpperCase();
  const entry = flagsByCode().get(upper);
  if (entry) return { code: upper, flag: entry.char, name: entry.name };
  return upper ? { code: upper, flag: "🌐", name: upper } : { code: "INT", flag: "🌐", name: "International" };
}

const REGIONAL_A = 0x1f1e6;
const REGIONAL_Z = 0x1f1ff;

// The two-letter code of a text that is exactly two regional indicator symbols, else "".
export function codeFromFlagEmoji(text) {
  const points = Array.from(String(text ?? ""), (c) => c.codePointAt(0));
  if (points.length !== 2 || points.some((p) => p < REGIONAL_A || p > REGIONAL_Z)) return "";
  return String.fromCharCode(...points.map((p) => 65 + p - REGIONAL_A));
}
