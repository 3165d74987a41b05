// Source records of converted elements, so that members the editor does not understand are written back.
// An element links to its record by the attribute orv_raw_id: the link survives undo and redo, and copies
// of an element share the record of the element they were copied from.
import { onWorkspace } from "./events.js";

let records = new Map();
let counter = 0;

// A copy of a JSON value that keeps each object's member order. Objects are copied by spreading, which
// defines each member as data (a member named "__proto__" included) and keeps records of many members in
// the engine's fast form; members built one by one under computed names would not be.
export function copyRecord(value) {
  if (value === null || typeof value !== "object") return value;
  if (Array.isArray(value)) {
    const copy = new Array(value.length);
    for (let i = 0; i < value.length; i++) copy[i] = copyRecord(value[i]);
    return copy;
  }
  const copy = { ...value };
  for (const key in copy) {
    const member = copy[key];
    if (member === null || typeof member !== "object") continue;
    // Plain assignment to "__proto__" would change the prototype instead of the member.
    if (key === "__proto__") Object.defineProperty(copy, key, { value: copyRecord(member), enumerable: true, writable: true, configurable: true });
    else copy[key] = copyRecord(member);
  }
  return copy;
}

// Source records read with one list, each linked to its element by the element's orv_raw_id. A codec
// fills a set of its own as it reads a file; the workspace takes it over when it adopts the list.
export class SourceRecords {
  constructor() {
    this.records = new Map();
    this.counter = 0;
  }

  // Links the element to a copy of the record, keeping its id when it has one.
  link(node, record) {
    let id = node.getAttribute("orv_raw_id");
    if (!id) {
      id = `raw-${++this.counter}`;
      node.setAttribute("orv_raw_id", id);
    }
    this.records.set(id, copyRecord(record));
  }
}

// The records of the open lists.
let store = new SourceRecords();

export function setRaw(node, record) {
  store.link(node, record);
}

// The element's source record, else the fallback, as a new object whose members may be replaced. Lists and
// objects inside are shared with the store: a writer copies those it changes. (Whole copies made every
// export a third slower; frozen stored records slowed reading them as much.)
export function readRaw(node, fallback = {}) {
  const id = node?.getAttribute ? node.getAttribute("orv_raw_id") : null;
  const record = id ? store.records.get(id) : undefined;
  return { ...(record === undefined ? fallback : record) };
}

// The records of an adopted list become the open lists' records; answers those they replace.
export function adoptSourceRecords(records) {
  const previous = store;
  store = records;
  return previous;
}

// Empties the store, so ids restart at "raw-1"; answers what it held.
export function clearRawStore() {
  return adoptSourceRecords(new SourceRecords());
}

onWorkspace("workspace-reset", () => clearRawStore());
