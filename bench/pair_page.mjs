// The frame of benchmarks on the generated Velmora pair in headless Chromium: one page per size, with
// `globalThis.K` in the page holding the page's modules (K.W), the state, `K.counts()` of the loaded lists and
// `K.timed(fn)`, which runs fn on freshly parsed lists and answers the median time and fn's last result.
import { launchBrowser, startService } from "../tests/e2e/harness.mjs";
import { installModules } from "../tests/support/page_modules.mjs";
import { generateVelmoraPair } from "./xml/generate.mjs";

export const RUNS = 5;
export const ms = (v) => `${v.toFixed(1).padStart(8)} ms`;

// The first line of a size's report: what K.counts() found.
export const listLine = (count, k) =>
  `\n${count.toLocaleString("en")} channels: ${k.tv} TV, ${k.radio} radio, ${k.memberships} favourite records`;

async function installKit({ channelXml, favXml, runs }) {
  const { W } = window;
  const { state } = W;
  const load = () => W.loadLists({ channel: channelXml, fav: favXml });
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
  const counts = () => ({ tv: state.tv.length, radio: state.radio.length, memberships: state.favChannels.length });
  globalThis.K = { W, state, timed, counts, channelXml, favXml };
}

// For each size (from the command line, else 5,000, 20,000 and 50,000 channels, so that growth shows):
// `measure` runs in the page (with `arg` as its argument), then `drive(page)`, if given, works the page
// from outside as a user's input does; `report` prints what both answered.
export async function benchPair({ measure, arg, drive, report }) {
  const sizes = process.argv.slice(2).map(Number).filter(Boolean);
  const service = await startService();
  const browser = await launchBrowser();
  try {
    for (const count of sizes.length ? sizes : [5000, 20000, 50000]) {
      const { channelXml, favXml } = generateVelmoraPair(count);
      const page = await browser.newPage();
      await page.goto(service.url);
      await installModules(page);
      await page.evaluate(installKit, { channelXml, favXml, runs: RUNS });
      const figures = await page.evaluate(measure, arg);
      if (drive) Object.assign(figures, await drive(page));
      await page.close();
      report(count, figures);
    }
  } finally {
    await browser.close();
    await service.stop();
  }
}
