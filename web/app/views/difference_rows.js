// The rows of a comparison of two lists, as the Compare view and the save review show them: each row one
// record of one kind, with both sides and what differs.
import { esc } from "./markup.js";
import { L } from "../commands/language.js";

export const KINDS = {
  channels: ["Channels", "القنوات"],
  satellites: ["Satellites", "الأقمار"],
  transponders: ["Transponders", "الترددات"],
  groups: ["Favourite groups", "مجموعات المفضلة"],
};

const FIELD_NAMES = {
  order: ["order", "الترتيب"],
  name: ["name", "الاسم"],
  locked: ["lock", "القفل"],
  groups: ["favourite groups", "مجموعات المفضلة"],
  satellite: ["satellite", "القمر"],
  frequency: ["tuning", "الضبط"],
  sid: ["SID", "SID"],
  number: ["number", "الرقم"],
  position: ["place", "المكان"],
};

const DESCRIBE = {
  channels: (c) => `${c.position}. ${c.name} · ${c.angle} ${c.freq} ${c.polar} ${c.sr} · SID ${c.sid}${c.locked ? " · 🔒" : ""}${c.groups.length ? ` · ★ ${c.groups.join(", ")}` : ""}`,
  satellites: (s) => `${s.name} · ${s.angle}`,
  transponders: (t) => `${t.angle} · ${t.freq} ${t.polar} ${t.sr}`,
  groups: (g) => `${g.number}. ${g.name}`,
};

// The rows of one kind (or of every kind for "all") with the status asked for ("all", "onlyA", "onlyB", "changed").
export function differenceRows(result, kind, status = "all") {
  const rows = [];
  for (const name of kind === "all" ? Object.keys(KINDS) : [kind]) {
    const part = result[name];
    if (status === "all" || status === "onlyA") for (const item of part.onlyA) rows.push({ kind: name, status: "onlyA", a: item, b: null });
    if (status === "all" || status === "onlyB") for (const item of part.onlyB) rows.push({ kind: name, status: "onlyB", a: null, b: item });
    if (status === "all" || status === "changed") for (const { a, b, fields } of part.changed) rows.push({ kind: name, status: "changed", a, b, fields });
  }
  return rows;
}

// How many records of one kind's part of a comparison differ.
export const kindDifferences = (part) => part.onlyA.length + part.onlyB.length + part.changed.length;

// How many records differ, of every kind.
export function differenceCount(result) {
  return Object.keys(KINDS).reduce((n, kind) => n + kindDifferences(result[kind]), 0);
}

// A row drawer whose status words name the two sides (`words`: status → [English, Arabic]).
export function differenceRow(words) {
  return (row) => {
    const side = (item) => (item ? esc(DESCRIBE[row.kind](item)) : "—");
    const fields = row.fields ? row.fields.map((field) => L(...(FIELD_NAMES[field] ?? [field, field]))).join(", ") : "";
    return (
      `<div class="compare-row ${row.status}"><span class="compare-status">${esc(L(...words[row.status]))}</span>` +
      `<span class="compare-side" title="${side(row.a)}">${side(row.a)}</span><span class="compare-side" title="${side(row.b)}">${side(row.b)}</span>` +
      `<small>${esc(fields)}</small></div>`
    );
  };
}
