// The open list ordered like another: the channels both lists hold take the other list's order, the
// others go after them or keep their places; names and favourite groups may follow the other list too.
import { state } from "./state.js";
import { listedModel } from "./channel_models.js";
import { channelListParent } from "./channel_edits.js";
import { matchingFavChannels } from "./models.js";
import { favoriteGroupNodes, groupNumberOf } from "./favorite_groups.js";
import { appendToGroup } from "./favorite_edits.js";
import { normalizeFavoritePair } from "./favorite_normalize.js";
import { keepingPositionNumbers } from "./position_numbers.js";

// The new order of one list's records: `matched` (open-list nodes, in the other list's order) first or in
// the places matched records held, the rest in their present order.
function orderedRecords(children, matched, others) {
  const placed = new Set(matched);
  if (others === "after") return [...matched, ...children.filter((node) => !placed.has(node))];
  let next = 0;
  return children.map((node) => (placed.has(node) ? matched[next++] : node));
}

// Each matched channel's favourite records, found by its model before anything changes: looked up
// after each change, the models would be brought up to date once per channel.
function favoriteCopies(pairs) {
  return new Map(
    pairs.map(([a]) => {
      const model = listedModel(a.node);
      return [a.node, model ? matchingFavChannels(model) : []];
    }),
  );
}

function renameWithCopies(a, name, copies) {
  for (const copy of copies) if (copy.node.getAttribute("name") === a.name) copy.node.setAttribute("name", name);
  a.node.setAttribute("name", name);
}

// The other list's memberships in the groups both lists have (`shared`, by name): the channel's record
// joins each such group the other list has it in and leaves each it does not; other groups stay as they
// are. Answers how many channels changed groups.
function takeGroups(pairs, shared, copies) {
  const numberOf = new Map();
  const nameOf = new Map();
  favoriteGroupNodes(state.favDoc).forEach((node, i) => {
    const name = node.getAttribute("favName") ?? "";
    if (!shared.has(name) || numberOf.has(name)) return;
    numberOf.set(name, groupNumberOf(node, i));
    nameOf.set(String(groupNumberOf(node, i)), name);
  });
  let changed = 0;
  for (const [a, b] of pairs) {
    const records = copies.get(a.node).filter((record) => nameOf.has(String(record.fav)));
    const wanted = new Set(b.groups.filter((name) => numberOf.has(name)));
    const leaving = records.filter((record) => !wanted.has(nameOf.get(String(record.fav))));
    const present = new Set(records.map((record) => nameOf.get(String(record.fav))));
    const joining = [...wanted].filter((name) => !present.has(name));
    if (!leaving.length && !joining.length) continue;
    for (const record of leaving) record.node.remove();
    for (const name of joining) {
      const copy = state.favDoc.importNode(a.node, true);
      copy.setAttribute("fav", String(numberOf.get(name)));
      appendToGroup([copy], a.type, numberOf.get(name));
    }
    changed++;
  }
  return changed;
}

// `pairs`: [open-list channel, other-list channel] from a comparison made on the present list. Answers
// how many records changed place, how many names were taken and how many channels changed groups.
export function orderLike(pairs, { others = "after", names = false, groups = false, sharedGroups = new Set() } = {}) {
  const copies = state.favDoc && (names || groups) ? favoriteCopies(pairs) : null;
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
      keepingPositionNumbers(parent, () => {
        const block = parent.ownerDocument.createDocumentFragment();
        for (const node of order) block.appendChild(node);
        parent.appendChild(block);
      });
      moved += changed;
    }
    if (names) {
      for (const [a, b] of matched) {
        if (a.node.getAttribute("name") === b.name) continue;
        renameWithCopies(a, b.name, copies?.get(a.node) ?? []);
        renamed++;
      }
    }
  }
  const regrouped = copies && groups ? takeGroups(pairs, sharedGroups, copies) : 0;
  if ((renamed || regrouped) && state.favDoc) normalizeFavoritePair();
  return { moved, renamed, regrouped };
}
