// Opening and saving the generated Velmora pair as a user does, in headless Chromium against the real
// program, each beside the browser's own parse of the pair in the same page:
// - open: both files through the page's open entry point (decode, parse, models, repair on open);
// - save: Ctrl+S after one rename until both files are written (the fake save dialog answers at once),
//   review included, with the longest task the page's main thread ran meanwhile; the first save after
//   opening apart;
// - open again: the pair as the program saved it, which a repair on open leaves as it is.
// Run: node bench/files/run.mjs [sizes…]  (ORVANTA_BIN picks the program)
import { existsSync, readFileSync, rmSync, statSync } from "node:fs";
import { launchBrowser, startService } from "../../tests/e2e/harness.mjs";
import { installModules } from "../../tests/support/page_modules.mjs";
import { fakeDialogs } from "../../tests/support/fake_dialogs.mjs";
import { generateVelmoraPair } from "../xml/generate.mjs";

const SIZES = process.argv.slice(2).map(Number).filter(Boolean);
const RUNS = 3;
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// In the page: the parse floor, then the open of both files; answers milliseconds.
async function openInPage({ channelXml, favXml, runs }) {
  const parser = new DOMParser();
  const floors = [];
  const opens = [];
  for (let i = 0; i < runs; i++) {
    let start = performance.now();
    parser.parseFromString(channelXml, "application/xml");
    parser.parseFromString(favXml, "application/xml");
    floors.push(performance.now() - start);
    W.resetWorkspace({ silent: true });
    // The files as the open dialog hands them over: making them is no part of opening.
    const files = [new File([channelXml], "channel_list.xml"), new File([favXml], "fav_list.xml")];
    start = performance.now();
    for (const file of files) await W.loadUserFile(file);
    opens.push(performance.now() - start);
  }
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  return { floor: median(floors), open: median(opens) };
}

// In the page: watches the main thread's long tasks from now on, and answers the save review the moment
// it opens (the first save after opening moves favourites, a change large enough to be reviewed), so
// that no time of a user's reading counts.
function watchLongTasks() {
  globalThis.longTasks = [];
  new PerformanceObserver((list) => globalThis.longTasks.push(...list.getEntries().map((e) => e.duration))).observe({ type: "longtask" });
  const review = document.getElementById("saveReviewModal");
  new MutationObserver(() => {
    if (review.classList.contains("open")) document.getElementById("saveReviewOk").click();
  }).observe(review, { attributes: true, attributeFilter: ["class"] });
}

// In the page: one rename as the editor makes it.
function renameOne(n) {
  const model = W.state.tv[Math.floor(W.state.tv.length / 2)];
  W.recordStep("Edit channel", () => model.node.setAttribute("name", `Renamed ${n}`));
  W.markDirty("channel", "Edit channel");
  W.rebuildModels();
  globalThis.longTasks = [];
}

async function saveOnce(page, dialogs, n) {
  for (const name of ["channel_list.xml", "fav_list.xml"]) rmSync(dialogs.file(name), { force: true });
  dialogs.answer("channel_list.xml", "fav_list.xml");
  await page.evaluate(renameOne, n);
  const start = performance.now();
  await page.keyboard.press("Control+s");
  await page.waitForFunction(() => !W.state.dirty, null, { polling: 5, timeout: 600000 });
  const ms = performance.now() - start;
  if (!existsSync(dialogs.file("fav_list.xml")) || !statSync(dialogs.file("fav_list.xml")).size) throw new Error("the save wrote no favourites file");
  const longest = await page.evaluate(() => Math.max(0, ...globalThis.longTasks));
  return { ms, longest };
}

async function benchSize(browser, service, dialogs, count) {
  const { channelXml, favXml } = generateVelmoraPair(count);
  const page = await browser.newPage();
  await page.goto(service.url);
  await installModules(page);
  const opened = await page.evaluate(openInPage, { channelXml, favXml, runs: RUNS });
  await page.evaluate(watchLongTasks);
  // The first save of the generated pair moves favourites (a list a receiver wrote has them in place):
  // its figure stands apart from the saves after one rename that follow.
  const first = await saveOnce(page, dialogs, 0);
  const saves = [];
  for (let i = 1; i <= RUNS; i++) saves.push(await saveOnce(page, dialogs, i));
  // The pair as the program wrote it is in the receiver's form, as a list taken from a receiver is: its
  // open has nothing to repair, where the generated pair's has duplicate favourites and markers out of step.
  const [savedChannelXml, savedFavXml] = ["channel_list.xml", "fav_list.xml"].map((name) => readFileSync(dialogs.file(name), "utf8"));
  const reopened = await page.evaluate(openInPage, { channelXml: savedChannelXml, favXml: savedFavXml, runs: RUNS });
  await page.close();
  return {
    ...opened,
    reopened,
    save: median(saves.map((s) => s.ms)),
    longest: Math.max(...saves.map((s) => s.longest)),
    first: first.ms,
    firstLongest: first.longest,
  };
}

const ms = (v) => `${v.toFixed(0).padStart(7)} ms`;
const row = (label, value, floor, note) => console.log(`  ${label.padEnd(44)}${ms(value)}   floor: DOMParser (both) ${ms(floor)}   ${note}`);

const dialogs = fakeDialogs();
const service = await startService({ env: dialogs.env });
const browser = await launchBrowser();
try {
  for (const count of SIZES.length ? SIZES : [5000, 20000, 50000]) {
    const r = await benchSize(browser, service, dialogs, count);
    console.log(`\n${count.toLocaleString("en")} channels (median of ${RUNS})`);
    row("open both files", r.open, r.floor, `${(r.open / r.floor).toFixed(2)}× (goal ≤ 1.5×)`);
    row("open both files as the program saved them", r.reopened.open, r.reopened.floor, `${(r.reopened.open / r.reopened.floor).toFixed(2)}× (goal ≤ 1.5×)`);
    row("Ctrl+S after a rename until both are written", r.save, r.floor, `${(r.save / r.floor).toFixed(2)}× (goal ≤ 1×); first save ${r.first.toFixed(0)} ms`);
    console.log(`  ${"longest main-thread task while saving".padEnd(44)}${ms(r.longest)}   goal  100 ms; first save ${r.firstLongest.toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  await service.stop();
  dialogs.cleanup();
}
