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

// Ten pictures of picon size, used in turn.
const PICTURES = Array.from({ length: 10 }, (_, k) => pngImage(220, 132, (x, y) => [(x + k * 20) % 256, (y * 2) % 256, (x ^ y) % 256, 255]));

function libraryZip(channelXml) {
  const names = [...channelXml.matchAll(/<channel [^>]*?\bname="([^"]*)"/g)].map((m) => m[1].replace(/&amp;/g, "&").replace(/&quot;/g, '"').replace(/&lt;/g, "<"));
  return zipArchive(piconNames(names).map((name, i) => ({ path: `picons/${name}`, data: PICTURES[i % PICTURES.length] })));
}

// Runs in the page: loads the library RUNS times as the ZIP picker does and answers the figures.
async function measure({ base64, runs }) {
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const file = new File([bytes], "picons.zip", { type: "application/zip" });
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

async function heapUsed(session) {
  await session.send("HeapProfiler.collectGarbage");
  return (await session.send("Runtime.getHeapUsage")).usedSize;
}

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
    const session = await page.context().newCDPSession(page);
    const before = await heapUsed(session);
    const r = await page.evaluate(measure, { base64: zip.toString("base64"), runs: RUNS });
    const after = await heapUsed(session);
    await page.close();
    const { matched, suggested, ambiguous, unmatched } = r.counts;
    console.log(`\n${r.counts.total.toLocaleString("en")} picons (${(zip.length / 1048576).toFixed(1)} MB ZIP) against ${r.channels.toLocaleString("en")} channels: ${matched} matched, ${suggested} suggested, ${ambiguous} review, ${unmatched} unmatched (median of ${RUNS})`);
    console.log(`  load and match, as the view does it   ${ms(r.load)}   goal ≤ 3000 ms`);
    console.log(`  … until the first thumbnails show     ${ms(r.thumbs)}`);
    console.log(`  channel index alone                   ${ms(r.index)}`);
    console.log(`  matching alone, without the pauses    ${ms(r.match)}`);
    console.log(`  heap held with the library loaded     ${((after - before) / 1048576).toFixed(1).padStart(8)} MB (the ZIP itself ${(zip.length / 1048576).toFixed(1)} MB)`);
    console.log(`  rows on the page ${r.rows}, thumbnail URLs ${r.urls}, rows in view ${r.visible} (at most ${r.visible} + 12)`);
  }
} finally {
  await browser.close();
  await service.stop();
}
