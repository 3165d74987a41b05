// The open list ordered like another: the channels both lists hold take the other list's order, the
// others go after them or keep their places; names may follow the other list too.
import { state } from "./state.js";
import { listedModel } from "./channel_models.js";
import { channelListParent } from "./channel_edits.js";
import { matchingFavChannels } from "./models.js";
import { normalizeFavoritePair } from "./favorite_normalize.js";

// The new order of one list's records: `matched` (open-list nodes, in the other list's order) first or in
// the places matched records held, the rest in their present order.
function orderedRecords(children, matched, others) {
  if (others === "after") {
    const placed = new Set(matched);
    return [...matched, ...children.filter((node) => !placed.has(node))];
  }
  const placed = new Set(matched);
  let next = 0;
  return children.map((node) => (placed.has(node) ? matched[next++] : node));
}

function renameWithCopies(node, name) {
  const model = listedModel(node);
  const copies = model ? matchingFavChannels(model).filter((fav) => fav.node.getAttribute("name") === model.name) : [];
  node.setAttribute("name", name);
  for (const copy of copies) copy.node.setAttribute("name", name);
}

// `pairs`: [open-list channel, other-list channel] from a comparison made on the present list. Answers
// how many records changed place and how many names were taken.
export function orderLike(pairs, { others = "after", names = false } = {}) {
  let moved = 0;
  let renamed = 0;
  for (const type of ["tv", "radio"]) {
    const parent = channelListParent(type);
    if (!parent) continue;
    const matched = pairs.filter(([a]) => a.type === type && a.node.parentNode === parent).sort(([, x], [, y]) => x.position - y.position);
    const children = Array.from(parent.children);
    const order = orderedRecords(children, matched.map(([a]) => a.node), others);
    const changed = order.filter((node, i) => node !== children[i]).length;
    if (changed) {
      const block = parent.ownerDocument.createDocumentFragment();
      for (const node of order) block.appendChild(node);
      parent.appendChild(block);
      moved += changed;
    }
    if (names) {
      for (const [a, b] of matched) {
        if (a.node.getAttribute("name") === b.name) continue;
        renameWithCopies(a.node, b.name);
        renamed++;
      }
    }
  }
  if (renamed && state.favDoc) normalizeFavoritePair();
  return { moved, renamed };
}
