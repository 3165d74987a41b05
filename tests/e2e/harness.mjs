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
// With `fresh` every test has a page of its own instead, opened once the test before has closed all of its
// pages and the site's storage is emptied. A new context costs more than the page, so the file's context
// serves; with `fresh: "context"` each page has a context of its own too (a clock of its own), opened while
// the test before runs.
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
    if (fresh !== "context") ctx.context = await ctx.browser.newContext();
    if (openPage && !fresh) ctx.page = await openPage(ctx.context, ctx.service.url);
  });
  if (fresh === true) {
    beforeEach(async () => {
      await clearContext(ctx.context, ctx.service.url);
      ctx.page = await openPage(ctx.context, ctx.service.url);
    });
  }
  if (fresh === "context") {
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

// A blank page of the site that stays open in its context: it keeps the site's renderer process, whose
// compiled modules make the next page of the site cheaper than a new context's, and it reaches the site's
// storage. Not a test's page: the context's others are.
const keepers = new WeakMap();
function siteKeeper(context, url) {
  if (!keepers.has(context)) {
    keepers.set(
      context,
      context.newPage().then(async (page) => {
        await page.route(url, (route) => route.fulfill({ contentType: "text/html", body: "<!doctype html>" }));
        await page.goto(url);
        return page;
      }),
    );
  }
  return keepers.get(context);
}

// Closes every test page of the context, then leaves the site's local storage holding just `stored`
// (key → text), as a new context's would (the page keeps nothing else of its own: sessionStorage is a tab's).
export async function clearContext(context, url, stored = {}) {
  const keeper = await siteKeeper(context, url);
  await Promise.all(context.pages().filter((page) => page !== keeper).map((page) => page.close()));
  await keeper.evaluate((stored) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
  }, stored);
}

// The context's only test page, its site holding just `stored` in its local storage from its first moment.
export async function openWithStorage(context, url, stored = {}) {
  await clearContext(context, url, stored);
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
