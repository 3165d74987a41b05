// Multi-selection in the lists: plain click, Ctrl toggling and Shift ranges from an anchor.
import { state } from "../workspace/state.js";

export function selectSetWithMouse(event, node, set, visibleNodes, anchorName) {
  const adding = event.ctrlKey || event.metaKey;
  const anchor = state[anchorName];
  if (event.shiftKey && anchor) {
    const from = visibleNodes.indexOf(anchor);
    const to = visibleNodes.indexOf(node);
    // A range needs both ends on screen; a filtered-out row changes nothing.
    if (from < 0 || to < 0) return;
    if (!adding) set.clear();
    for (let i = Math.min(from, to); i <= Math.max(from, to); i += 1) set.add(visibleNodes[i]);
    return;
  }
  if (adding) {
    if (set.has(node)) set.delete(node);
    else set.add(node);
  } else {
    set.clear();
    set.add(node);
  }
  state[anchorName] = node;
}
