// Favourites figures in headless Chromium on the generated pair: normalisation, the receiver-safe pair
// (beside the parse its closing check cannot avoid) and reading a receiver-form favourites file back. Run: node bench/favorites/run.mjs [sizes…]  (ORVANTA_BIN picks the program)
import { launchBrowser, startService } from "../../tests/e2e/harness.mjs";
import { generateVelmoraPair } from "../xml/generate.mjs";

const SIZES = process.argv.slice(2).map(Number).filter(Boolean);
const RUNS = 5;

// Runs in the page: the median of each operation, each run on freshly parsed lists.
async function measureInPage({ channelXml, favXml, runs }) {
  const W = Object.assign(
    {},
    ...(await Promise.all(
      ["/app/workspace/state.js", "/app/workspace/xml.js", "/app/workspace/models.js", "/app/workspace/favorites.js"].map((p) => import(p)),
    )),
  );
  const { state } = W;
  const load = () => {
    state.channelDoc = W.parseXml(channelXml, "channel_list.xml");
    state.favDoc = W.parseXml(favXml, "fav_list.xml");
    W.setProjectFormat("velmora-xml", "Velmora XML", null);
    W.rebuildModels({ keepSelection: false });
  };
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const timed = (fn) => {
    const times = [];
    let result;
    for (let i = 0; i < runs; i++) {
      load();
      const start = performance.now();
      result = fn();
      times.push(performance.now() - start);
    }
    return { ms: median(times), result };
  };

  const normalize = timed(() => W.normalizeFavoritePair());
  const prepare = timed(() => W.prepareDevicePair());
  const mainText = W.serialize(prepare.result.channelDoc);
  const floor = timed(() => W.parseXml(mainText, "channel_list.xml"));
  const receiverText = W.serialize(prepare.result.favDoc);
  const expand = timed(() => W.expandDeviceBitmaskFavoritesForEditing(W.parseXml(receiverText, "fav_list.xml")));
  const parseOnly = timed(() => W.parseXml(receiverText, "fav_list.xml"));
  return {
    normalize: normalize.ms,
    prepare: prepare.ms,
    floor: floor.ms,
    expand: expand.ms - parseOnly.ms,
    counts: {
      tv: state.tv.length,
      radio: state.radio.length,
      memberships: state.favChannels.length,
      moved: prepare.result.movedFavorites,
      multiGroup: prepare.result.multiGroupChannels,
      ok: prepare.result.verification.ok,
    },
  };
}

const ms = (v) => `${v.toFixed(1).padStart(8)} ms`;
const service = await startService();
const browser = await launchBrowser();
try {
  for (const count of SIZES.length ? SIZES : [50000]) {
    const { channelXml, favXml } = generateVelmoraPair(count);
    const page = await browser.newPage();
    await page.goto(service.url);
    const r = await page.evaluate(measureInPage, { channelXml, favXml, runs: RUNS });
    await page.close();
    const k = r.counts;
    console.log(
      `\n${count.toLocaleString("en")} channels: ${k.tv} TV, ${k.radio} radio, ${k.memberships} favourite records, ` +
        `${k.multiGroup} in several groups, ${k.moved} moved; verified ${k.ok} (median of ${RUNS})`,
    );
    console.log(`  normalizeFavoritePair                 ${ms(r.normalize)}`);
    console.log(`  prepareDevicePair                     ${ms(r.prepare)}   goal ≤ 1000 ms`);
    console.log(`    of which at least: parseXml of the prepared main list ${ms(r.floor)} (its closing check)`);
    console.log(`  expandDeviceBitmaskFavoritesForEditing${ms(r.expand)}   (parsing excluded)`);
  }
} finally {
  await browser.close();
  await service.stop();
}
