// NSVC open and save in headless Chromium against the real program (driven without watching its
// requests, which would slow the upload of the file and the download of the snapshot), for generated
// databases of 5,000, 20,000 and 50,000 services (3 transponders per 20 services, 30 satellites, 32 groups),
// beside the floor of reading the same tables with the sqlite3 program. Figures only, nothing asserted.
// Run: node bench/nsvc/run.mjs [services…]  (ORVANTA_BIN picks the program, NSVC_BENCH_RUNS the runs)
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { startService } from "../../tests/e2e/harness.mjs";
import { openUnwatchedPage } from "../unwatched_page.mjs";
import { fakeDialogs } from "../../tests/support/fake_dialogs.mjs";
import { buildDatabase } from "../../tests/e2e/nsvc_fixture.mjs";

const SIZES = process.argv.slice(2).map(Number).filter(Boolean);
const SATELLITES = 30;
const GROUPS = 32;
const RUNS = Number(process.env.NSVC_BENCH_RUNS) || 5;
// Goals: the open and the host's snapshot within 1.5× the floor of the same database; the whole save
// within 1,000 ms for 20,000 services, and in proportion for other sizes.
const FLOOR_FACTOR = 1.5;
const saveGoal = (services) => (1000 * services) / 20000;

const transpondersFor = (services) => Math.max(1, Math.round((services * 3) / 20));

// Rows made by SQLite itself; names mix plain, 0x05 and 0x15 texts as a receiver writes them.
function generate(file, services) {
  const transponders = transpondersFor(services);
  const numbers = (count) => `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ${count - 1})`;
  buildDatabase(file, [
    `INSERT INTO _lnbInfo VALUES(0,1,0,5150,9750,10600,0,0,0,0,1,0,0,0,1,0,0,0);`,
    `${numbers(SATELLITES)} INSERT INTO _satInfo SELECT i, i, CAST(X'15' || 'Satellite ' || i AS TEXT), (i * 97) % 3600, 0, 0, 0, i, 0, 1, 0, 0 FROM n;`,
    `${numbers(transponders)} INSERT INTO _tpInfo SELECT i, i % ${SATELLITES}, i, 1, 1, 0, 10700 + (i * 7) % 2000, 22000 + (i % 4) * 5500, i % 2, 1, 0, 0, CAST('' AS TEXT), 0, 0, 0, 0 FROM n;`,
    `${numbers(GROUPS)} INSERT INTO _favName SELECT i, CAST('Group ' || (i + 1) AS TEXT) FROM n;`,
    `${numbers(services)} INSERT INTO _svcInfo SELECT i + 1, i, CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END, i % ${transponders}, 1000 + i, 0,
       CAST(CASE i % 3 WHEN 0 THEN X'05' || 'Service ' || i WHEN 1 THEN X'15' || 'Kanal ' || i ELSE 'Channel ' || i END AS TEXT),
       i + 1, 100, 101, 102, 103, 104, 1, 0, 0, 0, 0, 0, i % 7 = 0, 0, 0, 0, i % 5 = 0, 0, 1, 3, 3, 8,
       CASE WHEN i % 4 = 0 THEN (1 << (i % ${GROUPS})) | (1 << ((i * 7) % ${GROUPS})) ELSE 0 END, 0,
       CAST('' AS TEXT), CAST('Provider ' || (i % 50) AS TEXT), CAST('' AS TEXT), 0, 0, CAST('' AS TEXT) FROM n;`,
  ]);
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function medianOf(fn) {
  const values = [];
  for (let run = 0; run < RUNS; run++) {
    const start = performance.now();
    await fn();
    values.push(performance.now() - start);
  }
  return median(values);
}

function sqliteFloor(file) {
  const tables = ["_satInfo", "_tpInfo", "_svcInfo", "_favName", "_lnbInfo"].map((t) => `SELECT * FROM ${t};`).join("");
  return medianOf(() => execFileSync("sqlite3", ["-json", file, tables], { maxBuffer: 1 << 30 }));
}

// The same request from Node, which no browser driver watches: the host's share of the page's figure.
function hostFromNode(url, body) {
  const post = () =>
    new Promise((resolve, reject) => {
      const headers = { "Content-Type": "application/json", "Content-Length": body.length };
      const request = http.request(new URL("/api/nsvc/open", url), { method: "POST", headers }, (response) => {
        response.on("data", () => {});
        response.on("end", resolve);
        response.on("error", reject);
      });
      request.on("error", reject);
      request.end(body);
    });
  return medianOf(post);
}

// In the page: the host's snapshot, the conversion, the whole open, the request, the whole save.
async function measureInPage({ content, runs }) {
  const modules = ["/app/codecs/bytes.js", "/app/codecs/nsvc.js", "/app/commands/nsvc_files.js", "/app/workspace/documents.js"];
  const W = Object.assign({}, ...(await Promise.all(modules.map((m) => import(m)))));
  const file = W.base64ToFile(content, "bench.nsvc");
  const time = async (fn) => {
    const start = performance.now();
    await fn();
    return performance.now() - start;
  };
  const figures = { snapshot: [], conversion: [], open: [], request: [], save: [] };
  for (let run = 0; run < runs; run++) {
    let answer;
    figures.snapshot.push(
      await time(async () => {
        const response = await fetch("/api/nsvc/open", {
          method: "POST",
          headers: { "Content-Type": "application/json" },
          body: JSON.stringify({ name: "bench.nsvc", content_base64: content }),
        });
        answer = await response.json();
      }),
    );
    figures.conversion.push(await time(() => W.internalDocsFromNsvcSnapshot(answer.snapshot, "bench.nsvc", answer.token)));
    figures.open.push(
      await time(async () => {
        W.adoptOpenedList(await W.readNsvcList(file, "bench.nsvc"));
      }),
    );
    figures.request.push(await time(() => W.buildNsvcExportPayload(W.currentProject())));
    figures.save.push(await time(() => W.saveNsvcFile("bench_saved.nsvc")));
  }
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  return Object.fromEntries(Object.entries(figures).map(([k, v]) => [k, median(v)]));
}

const ms = (v) => `${v.toFixed(0).padStart(6)} ms`;
// A figure, and beside it its goal and how far it is from the floor.
const row = (label, value, goal = "", floor = 0) =>
  console.log(`  ${label.padEnd(50)}${ms(value)}${goal ? `   goal ${ms(goal)}` : ""}${floor ? `   ${(value / floor).toFixed(2)}× the floor` : ""}`);

const dir = mkdtempSync(path.join(tmpdir(), "orv-bench-nsvc-"));
const dialog = fakeDialogs();
let service;
try {
  dialog.always(path.join(dir, "bench_saved.nsvc"));
  service = await startService({ env: dialog.env });
  console.log(`Goals: the open and the host's snapshot ${FLOOR_FACTOR}× the floor of the same database, the whole save ${saveGoal(20000)} ms per 20,000 services.`);
  console.log(`"The same request from Node" is the host's share of the snapshot, without the browser's transfer and JSON reading.`);
  for (const services of SIZES.length ? SIZES : [5000, 20000, 50000]) {
    const database = path.join(dir, `bench-${services}.nsvc`);
    generate(database, services);
    const content = readFileSync(database).toString("base64");
    const page = await openUnwatchedPage(service.url);
    while (!(await page.evaluate(() => Boolean(document.getElementById("statusText")?.textContent.startsWith("Ready"))))) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const inPage = await page.evaluate(measureInPage, { content, runs: RUNS });
    await page.close();
    const host = await hostFromNode(service.url, Buffer.from(JSON.stringify({ name: "bench.nsvc", content_base64: content })));
    const floor = await sqliteFloor(database);
    console.log(
      `\n${services.toLocaleString("en")} services, ${transpondersFor(services).toLocaleString("en")} transponders, ${GROUPS} groups; ` +
        `${(statSync(database).size / 1048576).toFixed(1)} MiB (median of ${RUNS})`,
    );
    row("floor: sqlite3 -json reading the five tables", floor);
    row("open:  host snapshot (request + JSON)", inPage.snapshot, FLOOR_FACTOR * floor, floor);
    row("         the same request from Node", host, FLOOR_FACTOR * floor, floor);
    row("       front-end conversion", inPage.conversion);
    row("       whole open (read, host, convert, models)", inPage.open, FLOOR_FACTOR * floor, floor);
    row("save:  save request built in the page", inPage.request);
    row("       whole save (request, host rebuild, write)", inPage.save, saveGoal(services));
  }
} finally {
  await service?.stop();
  rmSync(dir, { recursive: true, force: true });
  dialog.cleanup();
}
