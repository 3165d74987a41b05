// Section markers: channel records the list uses as headings, by their own flag or by a ruled name.
const RULE = "-–—_=•·━─";
const RULE_CLASS = "[-–—_=•·━─]";
const SYMBOLS = ["▰", "◆", "★", "🕌", "🎬", "⚽", "📚", "👶"];
const RULED_START = new RegExp(`^${RULE_CLASS}{3}`);
const RULED_END = new RegExp(`${RULE_CLASS}{3}\\s*$`);
// The rules a marker's name is framed with: light horizontals, or em dashes for a file that cannot store those.
export const MARKER_RULES = ["─", "—"];

function ruledName(name) {
  const text = String(name ?? "").trimStart();
  const opens = RULED_START.test(text) || SYMBOLS.some((symbol) => text.startsWith(symbol));
  return opens && RULED_END.test(text);
}

export function isMarker(model) {
  return model.node.getAttribute("orv_marker") === "1" || ruledName(model.name);
}

// A text without the rule characters and blanks at both ends.
export function markerText(text) {
  let start = 0;
  let end = String(text ?? "").length;
  const value = String(text ?? "");
  const strip = (c) => RULE.includes(c) || /\s/.test(c);
  while (start < end && strip(value[start])) start++;
  while (end > start && strip(value[end - 1])) end--;
  return value.slice(start, end);
}

// The name a marker shows: its text in capitals between two rules.
export function markerLabel(text, rule = MARKER_RULES[0]) {
  const core = markerText(String(text ?? "").trim());
  const frame = rule.repeat(8);
  return `${frame} ${(core || "NEW SECTION").toUpperCase()} ${frame}`;
}
