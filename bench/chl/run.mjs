// CHL/BIN open and export round trip in headless Chromium: figures only, nothing asserted.
// Run: node bench/chl/run.mjs [channels…]  (ORVANTA_BIN picks the program; default 50,000 channels)
import { launchBrowser, startService } from "../../tests/e2e/harness.mjs";
import { generateChlList } from "./generate.mjs";

const SIZES = process.argv.slice(2).map(Number).filter(Boolean);
const RUNS = 5;

// Runs in the page: medians of open (decode, parse, convert, models) and of export with verification.
async function measureInPage(runs) {
  const [{ state }, chl, open, documents] = await Promise.all(
    ["/app/workspace/state.js", "/app/codecs/chl.js", "/app/commands/chl_files.js", "/app/workspace/documents.js"].map((p) =>
      import(p),
    ),
  );
  const bytes = new Uint8Array(await (await fetch("/bench-data/list.bin")).arrayBuffer());
  const A = globalThis.ORV_ADAPTERS;
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const phases = { decode: [], detect: [], convert: [], models: [], open: [], export: [] };
  let written;
  for (let r = 0; r < runs; r++) {
    const t0 = performance.now();
    const decoded = A.inspectChannelListBytes(bytes);
    const t1 = performance.now();
    const format = A.detectFormat(decoded.text, "list.bin");
    const t2 = performance.now();
    const list = open.readChlList({ decoded, format, name: "list.bin" });
    const t3 = performance.now();
    documents.adoptOpenedList(list);
    const t4 = performance.now();
    written = chl.buildVerifiedChlExportBytes(documents.currentProject()).bytes;
    const t5 = performance.now();
    phases.decode.push(t1 - t0);
    phases.detect.push(t2 - t1);
    phases.convert.push(t3 - t2);
    phases.models.push(t4 - t3);
    phases.open.push(t4 - t0);
    phases.export.push(t5 - t4);
  }
  const same = written.length === bytes.length && written.every((b, i) => b === bytes[i]);
  return {
    figures: Object.fromEntries(Object.entries(phases).map(([k, v]) => [k, median(v)])),
    counts: { bytes: bytes.length, tv: state.tv.length, radio: state.radio.length, favRecords: state.favChannels.length },
    same,
  };
}

const ms = (v) => `${v.toFixed(1).padStart(8)} ms`;

const service = await startService();
const browser = await launchBrowser();
try {
  for (const count of SIZES.length ? SIZES : [50000]) {
    const body = generateChlList(count);
    const page = await browser.newPage();
    await page.route("**/bench-data/*", (route) => route.fulfill({ contentType: "application/octet-stream", body }));
    await page.goto(service.url);
    const { figures: f, counts: k, same } = await page.evaluate(measureInPage, RUNS);
    await page.close();
    console.log(
      `\n${count.toLocaleString("en")} channels: ${k.tv} TV, ${k.radio} radio, ${k.favRecords} favourite records; ` +
        `${(k.bytes / 1e6).toFixed(1)} MB (median of ${RUNS})`,
    );
    console.log(`  open (decode + detect + convert + models) ${ms(f.open)}   goal 1500 ms`);
    console.log(`    decode bytes                           ${ms(f.decode)}`);
    console.log(`    detect format (parse records)          ${ms(f.detect)}`);
    console.log(`    convert records + stream style         ${ms(f.convert)}`);
    console.log(`    adopt (models rebuilt)                 ${ms(f.models)}`);
    console.log(`  export with verification                 ${ms(f.export)}   goal 1500 ms`);
    console.log(`  unedited export equals the file byte for byte: ${same ? "yes" : "NO"}`);
  }
} finally {
  await browser.close();
  await service.stop();
}
