// The changes an observer saw, in a form that can be played backwards and forwards. A record gives an
// attribute's or a text's old value only; its new value is the old value of the next record for the
// same thing, or what the node holds when the step ends.

function attributeKey(record) {
  return `${record.attributeNamespace ?? ""}\u0000${record.attributeName}`;
}

function currentValue(record) {
  if (record.type === "characterData") return record.target.data;
  return record.target.getAttributeNS(record.attributeNamespace, record.attributeName);
}

export function changesFromRecords(records) {
  const changes = new Array(records.length);
  // Node → (attribute key or "text") → the value right after the record being read, going backwards.
  const later = new Map();
  for (let i = records.length - 1; i >= 0; i--) {
    const record = records[i];
    const node = record.target;
    if (record.type === "childList") {
      changes[i] = {
        node,
        added: Array.from(record.addedNodes),
        removed: Array.from(record.removedNodes),
        next: record.nextSibling,
      };
      continue;
    }
    const key = record.type === "characterData" ? "text" : attributeKey(record);
    let values = later.get(node);
    if (!values) later.set(node, (values = new Map()));
    const now = values.has(key) ? values.get(key) : currentValue(record);
    values.set(key, record.oldValue);
    changes[i] =
      record.type === "characterData"
        ? { node, text: true, old: record.oldValue, now }
        : { node, name: record.attributeName, ns: record.attributeNamespace, old: record.oldValue, now };
  }
  return changes;
}

function setValue(change, value) {
  if (change.text) change.node.data = value;
  else if (value === null) change.node.removeAttributeNS(change.ns, change.name);
  else change.node.setAttributeNS(change.ns, change.name, value);
}

// Children go back only where the record saw them; anything else means the documents changed outside
// the steps, and nothing is touched.
function checkChildren(change, leaving) {
  const inPlace = (node) => node.parentNode === change.node;
  if (!leaving.every(inPlace) || (change.next !== null && !inPlace(change.next))) {
    throw new Error("This step no longer matches the list: it changed outside the undo history.");
  }
}

function undoChange(change) {
  if (!change.added) return setValue(change, change.old);
  checkChildren(change, change.added);
  for (const node of change.added) change.node.removeChild(node);
  for (const node of change.removed) change.node.insertBefore(node, change.next);
}

function redoChange(change) {
  if (!change.added) return setValue(change, change.now);
  checkChildren(change, change.removed);
  for (const node of change.removed) change.node.removeChild(node);
  for (const node of change.added) change.node.insertBefore(node, change.next);
}

// Plays the changes in one direction; when one cannot be played, those already played are taken back
// before the error is passed on.
function play(changes, order, apply, revert) {
  let done = 0;
  try {
    for (const change of order(changes)) {
      apply(change);
      done++;
    }
  } catch (error) {
    for (const change of order(changes).slice(0, done).reverse()) revert(change);
    throw error;
  }
}

const backwards = (changes) => changes.slice().reverse();
const forwards = (changes) => changes;

export function playBackwards(changes) {
  play(changes, backwards, undoChange, redoChange);
}

export function playForwards(changes) {
  play(changes, forwards, redoChange, undoChange);
}
