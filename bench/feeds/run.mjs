// The published satellites list (every satellite) read and compared with the generated list in headless
// Chromium, as the Data Sources view does it. Run: node bench/feeds/run.mjs [sizes…]
import { readFileSync } from "node:fs";
import { benchPair, listLine, ms, RUNS } from "../pair_page.mjs";

const SATELLITES_XML = readFileSync(new URL("../../tests/fixtures/satellites.xml", import.meta.url), "utf8");

// Runs in the page, with the list's text as its argument.
function measure(text) {
  const { W, timed, counts } = globalThis.K;
  const parse = timed(() => ORV_ADAPTERS.parseOpenPliSatellitesXml(text, ""));
  const records = parse.result;
  const compare = timed(() => W.matchFeedRecords(records));
  const both = timed(() => W.matchFeedRecords(ORV_ADAPTERS.parseOpenPliSatellitesXml(text, "")));
  // The worst case: every record on a satellite of the list, compared with all its transponders.
  const sats = W.state.satellites;
  const placed = records.map((record, i) => ({ ...record, angle: sats[i % sats.length].angle }));
  const compareAll = timed(() => W.matchFeedRecords(placed));
  return { parse: parse.ms, compare: compare.ms, both: both.ms, compareAll: compareAll.ms, records: records.length, matched: compare.result.counts, counts: counts() };
}

function report(count, r) {
  const { new: fresh, existing, unmatched } = r.matched;
  console.log(`${listLine(count, r.counts)}; ${r.records} feed transponders: ${fresh} new, ${existing} existing, ${unmatched} unmatched (median of ${RUNS})`);
  console.log(`  read satellites.xml                   ${ms(r.parse)}`);
  console.log(`  compare with the list                 ${ms(r.compare)}`);
  console.log(`  both                                  ${ms(r.both)}   goal ≤ 300 ms`);
  console.log(`  compare, every record on a satellite of the list ${ms(r.compareAll)}`);
}

await benchPair({ measure, arg: SATELLITES_XML, report });
