// Save requests of 1, 10 and 50 MB sent by the page and by Node to the real program's /api/save-file,
// whose dialog answers "cancel" after the host has read and decoded the whole body. The page saves
// as the editor does (nativeSaveText with a generated channel list, nativeSaveBytes with bytes as a
// CHL file); Node posts the body those calls send. Goal: the page within twice Node's time.
// Run: node bench/upload/run.mjs [MB ...]  (ORVANTA_BIN picks the program)
import http from "node:http";
import { startService } from "../../tests/e2e/harness.mjs";
import { fakeDialogs } from "../../tests/support/fake_dialogs.mjs";
import { openUnwatchedPage } from "../unwatched_page.mjs";
import { generateVelmoraPair } from "../xml/generate.mjs";

const RUNS = 5;
const ROUTE = "/api/save-file";
const CHANNEL_BYTES = 500; // about what one channel adds to a generated channel list
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Bytes of a CHL file: every value, in no simple order.
function chlBytes(megabytes) {
  const bytes = new Uint8Array(Math.round((megabytes * 1048576 * 3) / 4));
  for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 2654435761) >>> 24;
  return bytes;
}

// In the page: the save call as the editor makes it, and the browser posting the finished body.
async function measureInPage({ request, route, runs }) {
  const saves = await import("/app/commands/native_save.js");
  const { base64ToFile } = await import("/app/codecs/bytes.js");
  const [save, data] =
    request.content_base64 === undefined
      ? ["nativeSaveText", request.content]
      : ["nativeSaveBytes", new Uint8Array(await base64ToFile(request.content_base64).arrayBuffer())];
  const body = new TextEncoder().encode(JSON.stringify(request));
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const time = async (fn) => {
    const times = [];
    for (let run = 0; run < runs; run++) {
      const start = performance.now();
      await fn();
      times.push(performance.now() - start);
    }
    return median(times);
  };
  const saved = await time(() =>
    saves[save](request.name, data).then(
      () => Promise.reject(new Error("the fake dialog should cancel")),
      (error) => (saves.isCancel(error) ? undefined : Promise.reject(error)),
    ),
  );
  const posted = await time(async () => {
    const response = await fetch(route, { method: "POST", headers: { "Content-Type": "application/json" }, body });
    await response.json();
  });
  return { save, bodyLength: body.length, saved, posted };
}

function postFromNode(port, body) {
  return new Promise((resolve, reject) => {
    const start = performance.now();
    const request = http.request(
      { host: "127.0.0.1", port, path: ROUTE, method: "POST", headers: { "Content-Type": "application/json", "Content-Length": body.length } },
      (response) => {
        response.resume();
        response.on("end", () => resolve(performance.now() - start));
      },
    );
    request.on("error", reject);
    request.end(body);
  });
}

const sizes = process.argv.slice(2).map(Number).filter(Boolean);
const dialog = fakeDialogs(); // no answers queued: every save dialog is cancelled
let service, page;
try {
  service = await startService({ env: dialog.env });
  page = await openUnwatchedPage(service.url);
  const port = Number(new URL(service.url).port);
  const ms = (v) => `${v.toFixed(0).padStart(6)} ms`;
  console.log(`Save requests to ${ROUTE}, dialog cancelled; medians of ${RUNS}`);
  for (const megabytes of sizes.length ? sizes : [1, 10, 50]) {
    const text = generateVelmoraPair(Math.round((megabytes * 1048576) / CHANNEL_BYTES)).channelXml;
    const bodies = {
      text: { name: "channel_list.xml", content: text, backup: false },
      chl: { name: "list.chl", content_base64: Buffer.from(chlBytes(megabytes)).toString("base64"), backup: false },
    };
    for (const [kind, request] of Object.entries(bodies)) {
      const wire = Buffer.from(JSON.stringify(request));
      const node = [];
      for (let run = 0; run < RUNS; run++) node.push(await postFromNode(port, wire));
      const inPage = await page.evaluate(measureInPage, { request, route: ROUTE, runs: RUNS });
      if (inPage.bodyLength !== wire.length) throw new Error(`the page built a body of ${inPage.bodyLength} bytes, Node ${wire.length}`);
      const nodeMs = median(node);
      console.log(`\n${megabytes} MB ${kind === "text" ? "list text" : "CHL bytes"}: a body of ${(wire.length / 1048576).toFixed(1)} MiB`);
      console.log(`  page: ${inPage.save.padEnd(15)} (built and sent) ${ms(inPage.saved)}   ${(inPage.saved / nodeMs).toFixed(1)}× Node, goal ≤ 2×`);
      console.log(`  floor: Chromium posting the built body     ${ms(inPage.posted)}`);
      console.log(`  Node posting the same body                 ${ms(nodeMs)}`);
    }
  }
} finally {
  await page?.close();
  await service?.stop();
  dialog.cleanup();
}
