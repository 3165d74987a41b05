// The picons the list shows: filtered by status and search text, in the chosen order; and their counts.
import { nameRanks } from "./natural_order.js";

const STATUS_RANK = { matched: 0, suggested: 1, ambiguous: 2, unmatched: 3 };

const RANKS = {
  status: (picon) => STATUS_RANK[picon.status] ?? 4,
  "file-asc": () => 0,
  "unmatched-first": (picon) => (picon.status === "unmatched" ? 0 : 1),
  "matched-first": (picon) => (picon.status === "matched" || picon.status === "suggested" ? 0 : 1),
};

const shownChannelName = (picon) => picon.matchedChannel?.name ?? picon.candidates[0]?.channel.name ?? "";

function searchText(picon) {
  return [picon.name, picon.matchedChannel?.name ?? "", ...picon.candidates.map((candidate) => candidate.channel.name), picon.proposedName ?? ""]
    .join(" ")
    .toLowerCase();
}

// Names are compared through their ranks in natural order, kept from sort to sort.
function sortByName(rows, nameOf, rankOf) {
  const names = rows.map(nameOf);
  const ranks = nameRanks(names);
  return rows
    .map((picon, i) => ({ picon, name: ranks.get(names[i]), rank: rankOf(picon) }))
    .sort((a, b) => a.rank - b.rank || a.name - b.name)
    .map((row) => row.picon);
}

// `status`: "all" or one status; `sort`: "status", "file-asc", "channel-asc", "unmatched-first", "matched-first".
export function filteredPiconRows(matches, { search = "", status = "all", sort = "status" } = {}) {
  const wanted = search.trim().toLowerCase();
  const rows = matches.filter((picon) => (status === "all" || picon.status === status) && (!wanted || searchText(picon).includes(wanted)));
  if (sort === "channel-asc") return sortByName(rows, shownChannelName, () => 0);
  return sortByName(rows, (picon) => picon.name, RANKS[sort] ?? RANKS.status);
}

export function piconCounts(matches) {
  const counts = { total: matches.length, bytes: 0, matched: 0, suggested: 0, ambiguous: 0, unmatched: 0 };
  for (const picon of matches) {
    counts.bytes += picon.size;
    counts[picon.status]++;
  }
  return counts;
}
