// Favourites figures in headless Chromium on the generated pair: normalisation, the receiver-safe pair
// (beside writing its main list, which it cannot avoid) and reading a receiver-form favourites file back.
// Run: node bench/favorites/run.mjs [sizes…]  (ORVANTA_BIN picks the program)
import { benchPair, listLine, ms, RUNS } from "../pair_page.mjs";

// Runs in the page.
function measure() {
  const { W, timed, counts } = globalThis.K;
  const normalize = timed(() => W.normalizeFavoritePair());
  const prepare = timed(() => W.prepareDevicePair());
  const floor = timed(() => W.serialize(W.state.channelDoc));
  const receiverText = W.serialize(prepare.result.favDoc);
  const expand = timed(() => W.expandDeviceBitmaskFavoritesForEditing(W.parseXml(receiverText, "fav_list.xml")));
  const parseOnly = timed(() => W.parseXml(receiverText, "fav_list.xml"));
  return {
    normalize: normalize.ms,
    prepare: prepare.ms,
    floor: floor.ms,
    expand: expand.ms - parseOnly.ms,
    counts: {
      ...counts(),
      moved: prepare.result.movedFavorites,
      multiGroup: prepare.result.multiGroupChannels,
      ok: prepare.result.verification.ok,
    },
  };
}

function report(count, r) {
  const k = r.counts;
  console.log(`${listLine(count, k)}, ${k.multiGroup} in several groups, ${k.moved} moved; verified ${k.ok} (median of ${RUNS})`);
  console.log(`  normalizeFavoritePair                 ${ms(r.normalize)}`);
  console.log(`  prepareDevicePair                     ${ms(r.prepare)}   goal ≤ 1000 ms`);
  console.log(`    floor: writing the main list          ${ms(r.floor)}`);
  console.log(`  expandDeviceBitmaskFavoritesForEditing${ms(r.expand)}   (parsing excluded)`);
}

await benchPair({
  measure,
  report,
});
