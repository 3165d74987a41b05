// A picon library in a ZIP against the generated channel list in headless Chromium, as the Picons view
// loads it: reading the archive's directory, indexing the channels, matching every picon, and the first
// thumbnails; the page's heap before and after; the rows and thumbnail URLs that exist.
// Run: node bench/picons/run.mjs [sizes…]  (picons = channels; 10,000 by default; ORVANTA_BIN picks the program)
import { launchBrowser, startService } from "../../tests/e2e/harness.mjs";
import { installModules } from "../../tests/support/page_modules.mjs";
import { pngImage } from "../../tests/support/png.mjs";
import { zipArchive } from "../../tests/support/zip_archive.mjs";
import { generateVelmoraPair } from "../xml/generate.mjs";
import { ms } from "../pair_page.mjs";

const RUNS = 3;

// Picons named as libraries name them: most after their channel, some with a quality word, padded
// numbers or one more word, and some for channels the list does not have.
function piconNames(channelNames) {
  return channelNames.map((name, i) => {
    const kind = i % 20;
    if (kind < 12) return `${name}.png`;
    if (kind < 14) return `${name} HEVC.png`;
    if (kind < 16) return `${name.replace(/\d+/g, (n) => n.padStart(3, "0"))}.png`;
    if (kind < 18) return `${name} Plus.png`;
    return `Logo ${i}.png`;
  });
}

// Ten pictures of picon size, used in turn: a flat shape, a transparent edge and a band of noise that
// stands for lettering, 5–7 KB each as real picons are.
const noise = (x, y, k) => {
  const v = Math.imul((x * 374761393 + y * 668265263 + k * 2147483647) >>> 0, 1274126177) >>> 0;
  return (v ^ (v >>> 16)) & 0xff;
};
const PICTURES = Array.from({ length: 10 }, (_, k) =>
  pngImage(220, 132, (x, y) => {
    if (Math.abs(x - 110) + Math.abs(y - 66) < 40 + k * 4) return [255, 255, 255, 255];
    if (y > 96 && y < 112) return [noise(x, y, k), noise(x, y, k), 255, 255];
    return [k * 25, 40, 90, x < 8 || y < 8 ? 0 : 255];
  }),
);

function libraryZip(channelXml) {
  const names = [...channelXml.matchAll(/<channel [^>]*?\bname="([^"]*)"/g)].map((m) => m[1].replace(/&amp;/g, "&").replace(/&quot;/g, '"').replace(/&lt;/g, "<"));
  return zipArchive(piconNames(names).map((name, i) => ({ path: `picons/${name}`, data: PICTURES[i % PICTURES.length] })));
}

// Runs in the page: loads the library RUNS times as the ZIP picker does and answers the figures.
async function measure({ runs }) {
  const file = new File([await (await fetch("/bench-picons.zip")).blob()], "picons.zip", { type: "application/zip" });
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const thumbsShown = () => {
    const images = Array.from(document.querySelectorAll("#piconMatchList img"));
    return images.length > 0 && images.every((img) => img.complete && img.naturalWidth > 0);
  };
  const load = [];
  const thumbs = [];
  for (let i = 0; i < runs; i++) {
    W.clearPicons({ silent: true });
    const start = performance.now();
    await W.loadPiconZip(file);
    load.push(performance.now() - start);
    while (!thumbsShown()) await new Promise((resolve) => requestAnimationFrame(resolve));
    thumbs.push(performance.now() - start);
  }
  const index = [];
  const match = [];
  for (let i = 0; i < runs; i++) {
    let start = performance.now();
    const built = W.buildPiconChannelIndex([...W.state.tv, ...W.state.radio]);
    index.push(performance.now() - start);
    start = performance.now();
    for (const picon of W.state.picons) W.suggestPiconMatch(picon, built);
    match.push(performance.now() - start);
  }
  const counts = W.piconCounts(W.state.piconMatches);
  const scroller = document.getElementById("piconMatchScroller");
  return {
    load: median(load),
    thumbs: median(thumbs),
    index: median(index),
    match: median(match),
    counts,
    channels: W.state.tv.length + W.state.radio.length,
    rows: document.querySelectorAll("#piconMatchList .picon-row").length,
    visible: Math.ceil(scroller.clientHeight / 64),
    urls: document.querySelectorAll("#piconMatchList img[src]").length,
  };
}

// The JavaScript heap and the memory of array buffers (the archive's bytes live there), after a collection.
async function memoryUsed(session) {
  await session.send("HeapProfiler.collectGarbage");
  const { usedSize, backingStorageSize = 0 } = await session.send("Runtime.getHeapUsage");
  return { heap: usedSize, buffers: backingStorageSize };
}

const megabytes = (bytes) => (bytes / 1048576).toFixed(1).padStart(8);

const sizes = process.argv.slice(2).map(Number).filter(Boolean);
const service = await startService();
const browser = await launchBrowser();
try {
  for (const count of sizes.length ? sizes : [10000]) {
    const { channelXml } = generateVelmoraPair(count);
    const zip = libraryZip(channelXml);
    const page = await browser.newPage();
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.goto(service.url);
    await installModules(page);
    await page.evaluate((channel) => W.loadLists({ channel }), channelXml);
    // The archive comes as a file of the page's own origin, as a picked file would.
    await page.route("**/bench-picons.zip", (route) => route.fulfill({ status: 200, contentType: "application/zip", body: zip }));
    const session = await page.context().newCDPSession(page);
    const before = await memoryUsed(session);
    const r = await page.evaluate(measure, { runs: RUNS });
    const after = await memoryUsed(session);
    await page.close();
    const { matched, suggested, ambiguous, unmatched } = r.counts;
    console.log(`\n${r.counts.total.toLocaleString("en")} picons (${(zip.length / 1048576).toFixed(1)} MB ZIP) against ${r.channels.toLocaleString("en")} channels: ${matched} matched, ${suggested} suggested, ${ambiguous} review, ${unmatched} unmatched (median of ${RUNS})`);
    console.log(`  load and match, as the view does it   ${ms(r.load)}   goal ≤ 3000 ms`);
    console.log(`  … until the first thumbnails show     ${ms(r.thumbs)}`);
    console.log(`  channel index alone                   ${ms(r.index)}`);
    console.log(`  matching alone, without the pauses    ${ms(r.match)}`);
    console.log(`  heap held with the library loaded     ${megabytes(after.heap - before.heap)} MB`);
    console.log(`  array buffers held (the ZIP's bytes)  ${megabytes(after.buffers - before.buffers)} MB   the ZIP ${megabytes(zip.length).trim()} MB`);
    console.log(`  rows on the page ${r.rows}, thumbnail URLs ${r.urls}, rows in view ${r.visible} (at most ${r.visible} + 12)`);
  }
} finally {
  await browser.close();
  await service.stop();
}
