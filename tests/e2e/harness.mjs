// Starts the real program and a headless browser for the page tests. The runner (run.mjs) starts one of
// each for every file and passes on their addresses; a file run on its own starts its own.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, beforeEach } from "node:test";
import { chromium } from "playwright-core";
import { fakeDialogs } from "../support/fake_dialogs.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const orvantaBin = process.env.ORVANTA_BIN || path.join(root, "build", "orvanta");

// The runner's program and browser, when the file runs under it.
export const SHARED_SERVICE = "ORV_TEST_SERVICE_URL";
export const SHARED_BROWSER = "ORV_TEST_BROWSER_ENDPOINT";

// Runs `orvanta -no-window` with a cache folder of its own; resolves once it prints its address.
export async function startService({ args = [], env = {} } = {}) {
  const cacheHome = mkdtempSync(path.join(tmpdir(), "orv-cache-"));
  const proc = spawn(orvantaBin, ["-no-window", ...args], {
    env: { ...process.env, XDG_CACHE_HOME: cacheHome, ...env },
    stdio: ["ignore", "pipe", "inherit"],
  });
  const url = await new Promise((resolve, reject) => {
    let seen = "";
    const timer = setTimeout(() => reject(new Error("orvanta did not start: " + seen)), 15000);
    proc.stdout.on("data", (chunk) => {
      seen += chunk;
      const m = /started at (http:\/\/\S+)/.exec(seen);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    proc.on("exit", (code) => reject(new Error(`orvanta exited with ${code}: ${seen}`)));
  });
  return {
    url,
    cacheHome,
    proc,
    async stop() {
      proc.kill("SIGTERM");
      await new Promise((r) => (proc.exitCode !== null || proc.signalCode ? r() : proc.once("exit", r)));
      rmSync(cacheHome, { recursive: true, force: true });
    },
  };
}

export const chromiumBin = process.env.CHROMIUM_BIN || "/usr/bin/chromium";
export const chromiumArgs = [
  "--no-sandbox",
  "--disable-gpu",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];
const headless = { executablePath: chromiumBin, headless: true, args: chromiumArgs };

// Debian's Chromium, headless, taking Playwright clients: the runner's browser.
export function launchBrowserServer() {
  return chromium.launchServer(headless);
}

// For the benchmarks: Debian's Chromium, headless, with a fresh profile of its own.
export async function launchBrowser() {
  const profile = mkdtempSync(path.join(tmpdir(), "orv-profile-"));
  const context = await chromium.launchPersistentContext(profile, headless);
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return context;
}

// For a test file: the runner's program, or one of its own when the file gives it `args` or `env` (or
// runs alone), and a browser context of its own in the runner's browser (or in a browser of its own).
// `env` may be a function, read at start, when it needs what the file's own `before` made.
// `openPage(context, url)` opens the page the tests share; `resetPage(page)` then runs before every test.
// With `fresh` every test has a page of its own instead, in a context of its own (nothing stored, a clock
// of its own): each is opened while the test before runs.
// The returned object holds `service`, `browser`, `context` and `page` while the tests run.
export function useServiceAndBrowser({ args, env, openPage, resetPage, fresh = false } = {}) {
  const ctx = {};
  const ownService = args || env || !process.env[SHARED_SERVICE];
  let next = null;
  const prepare = async () => {
    const context = await ctx.browser.newContext();
    return { context, page: await openPage(context, ctx.service.url) };
  };
  before(async () => {
    ctx.service = ownService ? await startService({ args, env: typeof env === "function" ? env() : env }) : { url: process.env[SHARED_SERVICE] };
    const endpoint = process.env[SHARED_BROWSER];
    ctx.browser = endpoint ? await chromium.connect(endpoint) : await chromium.launch(headless);
    if (!fresh) ctx.context = await ctx.browser.newContext();
    if (openPage && !fresh) ctx.page = await openPage(ctx.context, ctx.service.url);
  });
  if (fresh) {
    beforeEach(async () => {
      const prepared = next ?? prepare();
      next = null;
      await ctx.context?.close();
      Object.assign(ctx, await prepared);
      next = prepare();
      // Its failure is the next test's; after the last test, nobody's.
      next.catch(() => {});
    });
  }
  if (resetPage) beforeEach(() => resetPage(ctx.page));
  after(async () => {
    // Closing a browser connected to closes only this file's contexts, the one opened for no test too.
    await ctx.browser?.close();
    if (ownService) await ctx.service?.stop();
  });
  return ctx;
}

// The same for a test file whose program answers its native dialogs from the test: `ctx.dialogs`.
export function useServiceWithDialogs(options = {}) {
  const dialogs = fakeDialogs();
  const ctx = useServiceAndBrowser({ ...options, env: dialogs.env });
  ctx.dialogs = dialogs;
  after(() => dialogs.cleanup());
  return ctx;
}

// A page of a new context whose site holds just `stored` (key → text) in its local storage from the
// page's first moment; closing the page's context ends both.
export async function openWithStorage(browser, url, stored = {}) {
  const localStorage = Object.entries(stored).map(([name, value]) => ({ name, value }));
  const context = await browser.newContext({ storageState: { cookies: [], origins: [{ origin: new URL(url).origin, localStorage }] } });
  const page = await context.newPage();
  await page.goto(url);
  return page;
}

// Stops the clock of the pages the context opens from now on at their first moment: their timers run only
// when a test runs the clock. Set before the context's first page, which could already be past the moment.
export async function stopClock(context, time = Date.now()) {
  await context.clock.install({ time });
  await context.clock.pauseAt(time);
}

// Resolves once the page's status line begins with the text.
export function statusStarts(page, text) {
  return page.waitForFunction((t) => document.getElementById("statusText").textContent.startsWith(t), text);
}

// Until the toast says exactly this.
export function waitToast(page, text) {
  return page.waitForFunction((t) => document.getElementById("toast").textContent === t, text);
}
