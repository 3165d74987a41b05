// Dragging rows of a table of sibling elements (satellites, transponders) onto another row: the drag
// carries the selected rows of its list (`kind`: "sat" or "tp"), a row not selected first becomes the
// only selection, and a drop is handed the nodes and the row's node. A drag of another kind is not taken.
import { selectedNodes, selectNodes } from "../workspace/selection.js";

let drag = null;

export function bindNodeDrag(container, { kind, nodeAt, inOrder, drop }) {
  container.addEventListener("dragstart", (event) => {
    const node = nodeAt(event.target);
    if (!node) return;
    if (!selectedNodes(kind).has(node)) selectNodes(kind, [node]);
    const set = selectedNodes(kind);
    drag = { kind, nodes: inOrder().filter((n) => set.has(n)) };
    event.dataTransfer.effectAllowed = "move";
    event.dataTransfer.setData("text/plain", String(drag.nodes.length));
  });
  container.addEventListener("dragover", (event) => {
    if (drag?.kind === kind && nodeAt(event.target)) event.preventDefault();
  });
  container.addEventListener("drop", (event) => {
    const target = nodeAt(event.target);
    const current = drag;
    drag = null;
    if (current?.kind !== kind || !target) return;
    event.preventDefault();
    drop(current.nodes, target);
  });
  container.addEventListener("dragend", () => (drag = null));
}
