// Repair, validation and diagnostics figures in headless Chromium on the generated pair.
// Run: node bench/diagnostics/run.mjs [sizes…]  (ORVANTA_BIN picks the program)
import { launchBrowser, startService } from "../../tests/e2e/harness.mjs";
import { generateVelmoraPair } from "../xml/generate.mjs";

const SIZES = process.argv.slice(2).map(Number).filter(Boolean);
const RUNS = 5;

// Runs in the page: the median of each operation, each run on freshly parsed lists.
async function measureInPage({ channelXml, favXml, runs }) {
  await (await import("/app.js")).ready;
  const W = Object.assign(
    {},
    ...(await Promise.all(
      [
        "/app/workspace/state.js",
        "/app/workspace/xml.js",
        "/app/workspace/models.js",
        "/app/workspace/repair.js",
        "/app/workspace/validation.js",
        "/app/workspace/diagnostics.js",
        "/app/views/diagnostics_view.js",
        "/app/views/shell.js",
      ].map((p) => import(p)),
    )),
  );
  const { state } = W;
  const load = () => {
    state.channelDoc = W.parseXml(channelXml, "channel_list.xml");
    state.favDoc = W.parseXml(favXml, "fav_list.xml");
    state.diagnostics = null;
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

  const repair = timed(() => W.autoRepairWorkspace({ silent: true }));
  const validate = timed(() => W.validateDocuments());
  const collect = timed(() => W.collectDiagnostics());
  W.setView("diagnostics", true);
  const run = timed(() => {
    W.runDiagnostics();
    return state.diagnostics;
  });
  return {
    repair: repair.ms,
    validate: validate.ms,
    collect: collect.ms,
    run: run.ms,
    counts: {
      tv: state.tv.length,
      radio: state.radio.length,
      memberships: state.favChannels.length,
      repaired: repair.result.total,
      findings: run.result.issues.length,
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
      `\n${count.toLocaleString("en")} channels: ${k.tv} TV, ${k.radio} radio, ${k.memberships} favourite records; ` +
        `repair corrected ${k.repaired}, diagnostics found ${k.findings} (median of ${RUNS})`,
    );
    console.log(`  autoRepairWorkspace     ${ms(r.repair)}   goal ≤ 1000 ms`);
    console.log(`  validateDocuments       ${ms(r.validate)}   (writes and reads back both lists)`);
    console.log(`  collectDiagnostics      ${ms(r.collect)}   (validation included)`);
    console.log(`  runDiagnostics          ${ms(r.run)}   goal ≤ 1000 ms (analysis, list drawn, status, toast)`);
  }
} finally {
  await browser.close();
  await service.stop();
}
