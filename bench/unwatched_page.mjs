// A page in headless Chromium driven over the DevTools pipe with the Runtime domain alone. The test
// driver watches every request (the Network domain), and a watched 10 MB upload took ten times as
// long as an unwatched one; uploads are timed here instead.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { chromiumArgs, chromiumBin } from "../tests/e2e/harness.mjs";

export async function openUnwatchedPage(url) {
  const profile = mkdtempSync(path.join(tmpdir(), "orv-profile-"));
  const browser = spawn(chromiumBin, ["--headless", ...chromiumArgs, `--user-data-dir=${profile}`, "--remote-debugging-pipe"], {
    stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"],
  });
  const [, , , toBrowser, fromBrowser] = browser.stdio;
  const waiting = new Map();
  let lastId = 0;
  let pending = "";
  fromBrowser.on("data", (data) => {
    const messages = (pending + data).split("\0");
    pending = messages.pop();
    for (const text of messages) {
      const message = JSON.parse(text);
      const reply = waiting.get(message.id);
      if (!reply) continue;
      waiting.delete(message.id);
      if (message.error) reply.reject(new Error(message.error.message));
      else reply.resolve(message.result);
    }
  });
  const send = (method, params, sessionId) =>
    new Promise((resolve, reject) => {
      const id = ++lastId;
      waiting.set(id, { resolve, reject });
      toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
    });

  const { targetId } = await send("Target.createTarget", { url });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  // As page.evaluate: fn runs in the page with arg, and its awaited result comes back as JSON.
  const evaluate = async (fn, arg) => {
    const { result, exceptionDetails } = await send(
      "Runtime.evaluate",
      { expression: `(${fn})(${JSON.stringify(arg)})`, awaitPromise: true, returnByValue: true },
      sessionId,
    );
    if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
    return result.value;
  };
  // The page is ready once it has loaded; until then the first document may still be blank.
  const ready = () => evaluate((page) => location.href === page && document.readyState === "complete", url).catch(() => false);
  const until = Date.now() + 15000;
  while (!(await ready())) {
    if (Date.now() > until) throw new Error(`Chromium did not load ${url}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return {
    evaluate,
    // Closed through DevTools, so that the browser ends its own helper processes before the profile goes:
    // killed, they could still be writing into it.
    async close() {
      const exited = new Promise((resolve) => (browser.exitCode !== null || browser.signalCode ? resolve() : browser.once("exit", resolve)));
      send("Browser.close").catch(() => {});
      const timer = setTimeout(() => browser.kill("SIGKILL"), 5000);
      await exited;
      clearTimeout(timer);
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    },
  };
}
