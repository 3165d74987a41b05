// Two generated lists of the same size compared in headless Chromium: reading each as plain data and
// matching them. The second list is the first with every tenth channel renamed, every seventh moved to
// the end and every thirteenth given another SID (so it matches by name). Run: node bench/compare/run.mjs [sizes…]
import { benchPair, listLine, ms, RUNS } from "../pair_page.mjs";

function measure() {
  const { W, timed, counts, state, channelXml, favXml } = globalThis.K;
  W.loadLists({ channel: channelXml, fav: favXml });
  const other = state.channelDoc.cloneNode(true);
  const records = Array.from(other.querySelectorAll("dvbs_video_list > channel, dvbs_radio_list > channel"));
  records.forEach((node, i) => {
    if (i % 10 === 0) node.setAttribute("name", `${node.getAttribute("name")} new`);
    if (i % 13 === 0) node.setAttribute("service_id", String(900000 + i));
    if (i % 7 === 0) node.parentNode.appendChild(node);
  });
  const reference = W.listSnapshot({ channelDoc: other, favDoc: null });
  const snapshot = timed(() => W.openListSnapshot());
  const compare = timed(() => W.compareLists(snapshot.result, reference));
  const both = timed(() => W.compareLists(W.openListSnapshot(), W.listSnapshot({ channelDoc: other })));
  const c = compare.result.channels;
  return { snapshot: snapshot.ms, compare: compare.ms, both: both.ms, counts: counts(), found: { changed: c.changed.length, byName: c.matchedByName, onlyA: c.onlyA.length } };
}

function report(count, r) {
  console.log(`${listLine(count, r.counts)}; ${r.found.changed} changed, ${r.found.byName} matched by name, ${r.found.onlyA} unmatched (median of ${RUNS})`);
  console.log(`  the open list as plain data (models)   ${ms(r.snapshot)}`);
  console.log(`  match and compare                      ${ms(r.compare)}`);
  console.log(`  both lists read and compared           ${ms(r.both)}   goal ≤ 1000 ms`);
}

await benchPair({ measure, report });
