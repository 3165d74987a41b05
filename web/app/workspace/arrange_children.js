// A parent's children put in a given order by moving only those outside a longest run already in that
// order: a change of a few places costs a few moves, for undo and for everything that follows the
// documents' changes.
import { longestRisingRun } from "./longest_rising.js";

// `order`: every child of `parent`, once. Answers how many moved.
export function arrangeChildren(parent, order) {
  const place = new Map(order.map((node, i) => [node, i]));
  const children = Array.from(parent.children);
  const staying = new Set(Array.from(longestRisingRun(children.map((child) => place.get(child))), (n) => children[n]));
  let moved = 0;
  for (let i = order.length - 1; i >= 0; i--) {
    if (staying.has(order[i])) continue;
    const next = order[i + 1];
    if (next) parent.insertBefore(order[i], next);
    else parent.appendChild(order[i]);
    moved++;
  }
  return moved;
}
