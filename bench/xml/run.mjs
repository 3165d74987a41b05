// Workspace figures in headless Chromium for 5,000, 20,000 and 50,000 channels, each beside the
// browser's own floor on the same data. Run: node bench/xml/run.mjs [sizes…]  (ORVANTA_BIN picks the program)
import { launchBrowser, startService } from "../../tests/e2e/harness.mjs";
import { installModules } from "../../tests/support/page_modules.mjs";
import { generateVelmoraPair } from "./generate.mjs";

const SIZES = process.argv.slice(2).map(Number).filter(Boolean);
const RUNS = 5;

// Runs in the page: medians of repeated timings of the workspace and of the browser's floor.
async function measureInPage(runs) {
  const { W } = window;
  const { state } = W;
  const [c, f] = await Promise.all(["/bench-data/channel_list.xml", "/bench-data/fav_list.xml"].map((u) => fetch(u).then((r) => r.text())));
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const time = (fn) => {
    const start = performance.now();
    fn();
    return performance.now() - start;
  };
  const repeat = (fn, before = () => {}) =>
    median(
      Array.from({ length: runs }, () => {
        before();
        return time(fn);
      }),
    );
  const parser = new DOMParser();
  const writer = new XMLSerializer();
  const load = () => W.loadLists({ channel: c, fav: f });
  let edits = 0;
  const edit = () => {
    W.pushHistory("Edit channel");
    state.tv[edits % state.tv.length].node.setAttribute("name", `Edited ${edits++}`);
    W.markDirty("channel", "Edit channel");
    W.rebuildModels();
  };

  const figures = {};
  figures.floorParse = repeat(() => {
    parser.parseFromString(c, "application/xml");
    parser.parseFromString(f, "application/xml");
  });
  figures.parseRebuild = repeat(load);
  figures.rebuild = repeat(() => W.rebuildModels());
  figures.fullBuild = repeat(() => W.buildAllModels());
  // What any model build must do: read the attributes a model holds (its fields and identity key) off
  // every record of both lists, and nothing else.
  const HELD = ["name", "fav", "signal_type", "angel", "tuner_id", "freq", "symbolrate", "polar", "network_id", "stream_id", "service_id", "isi", "plp_id", "t2mipid"];
  const records = [state.channelDoc, state.favDoc].flatMap((doc) => Array.from(doc.querySelectorAll("dvbs_video_list > channel, dvbs_radio_list > channel")));
  figures.floorRead = repeat(() => {
    let length = 0;
    for (const node of records) for (const name of HELD) length += (node.getAttribute(name) ?? "").length;
    return length;
  });
  figures.floorSerialize = repeat(() => writer.serializeToString(state.channelDoc));
  figures.serialize = repeat(() => W.serialize(state.channelDoc));
  figures.edit = repeat(edit);
  figures.undo = repeat(() => W.undo(), edit);
  figures.counts = {
    satellites: state.satellites.length,
    transponders: state.satellites.reduce((n, s) => n + s.tps.length, 0),
    tv: state.tv.length,
    radio: state.radio.length,
    favRecords: state.favChannels.length,
    mainChars: c.length,
    favChars: f.length,
  };
  return figures;
}

async function heapUsed(cdp) {
  await cdp.send("HeapProfiler.collectGarbage");
  return (await cdp.send("Runtime.getHeapUsage")).usedSize;
}

async function benchSize(browser, url, count) {
  const { channelXml, favXml } = generateVelmoraPair(count);
  const page = await browser.newPage();
  await page.route("**/bench-data/*", (route) =>
    route.fulfill({ contentType: "application/xml; charset=utf-8", body: route.request().url().endsWith("fav_list.xml") ? favXml : channelXml }),
  );
  await page.goto(url);
  await installModules(page);
  const figures = await page.evaluate(measureInPage, RUNS);

  // Heap: the lists loaded with empty stacks, then after eight recorded edits.
  const cdp = await page.context().newCDPSession(page);
  await page.evaluate(() => W.clearHistory());
  figures.heapLoaded = await heapUsed(cdp);
  const recordedChanges = await page.evaluate(() => {
    for (let i = 0; i < 8; i++) {
      W.pushHistory("Edit channel");
      W.state.tv[i].node.setAttribute("name", `Heap ${i}`);
      W.markDirty("channel", "Edit channel");
      W.rebuildModels();
    }
    return W.state.history.reduce((n, s) => n + s.changes.length, 0);
  });
  figures.heapSteps = await heapUsed(cdp);
  figures.recordedChanges = recordedChanges;
  await page.close();
  return figures;
}

const ms = (v) => `${v.toFixed(1).padStart(8)} ms`;
const mb = (v) => `${(v / 1048576).toFixed(1).padStart(8)} MB`;
const row = (label, value, floorLabel, floor, note = "") =>
  console.log(`  ${label.padEnd(34)}${value}   ${floorLabel.padEnd(40)}${floor}${note ? "   " + note : ""}`);

const service = await startService();
const browser = await launchBrowser();
try {
  for (const count of SIZES.length ? SIZES : [5000, 20000, 50000]) {
    const r = await benchSize(browser, service.url, count);
    const k = r.counts;
    console.log(
      `\n${count.toLocaleString("en")} channels: ${k.tv} TV, ${k.radio} radio, ${k.satellites} satellites, ${k.transponders} transponders, ` +
        `${k.favRecords} favourite records; texts ${(k.mainChars / 1e6).toFixed(1)}M + ${(k.favChars / 1e6).toFixed(1)}M characters (median of ${RUNS})`,
    );
    row("parseXml + rebuildModels (both)", ms(r.parseRebuild), "floor: DOMParser (both)", ms(r.floorParse));
    row("rebuildModels, nothing changed", ms(r.rebuild), "goal", "  100.0 ms");
    row("models built afresh", ms(r.fullBuild), "floor: reading the attributes they hold", ms(r.floorRead), "goal 100 ms");
    row("serialize (main list)", ms(r.serialize), "floor: XMLSerializer (main list)", ms(r.floorSerialize), `${(r.serialize / r.floorSerialize).toFixed(2)}× (goal ≤ 2×)`);
    row("pushHistory + edit + rebuildModels", ms(r.edit), "goal", "   50.0 ms");
    row("undo", ms(r.undo), "goal", "  100.0 ms");
    row("JS heap after 8 steps", mb(r.heapSteps), "lists loaded, no steps", mb(r.heapLoaded), `goal ≤ 2×; the steps hold ${r.recordedChanges} changes`);
  }
} finally {
  await browser.close();
  await service.stop();
}
