// Starts the real program and a headless browser for the page tests.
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

// Debian's Chromium, headless, with a fresh profile of its own.
export async function launchBrowser() {
  const profile = mkdtempSync(path.join(tmpdir(), "orv-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumBin,
    headless: true,
    args: chromiumArgs,
  });
  const close = context.close.bind(context);
  context.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return context;
}

// For a test file: starts the program and a browser before its tests and ends both after.
// `args` and `env` go to the program; `env` may be a function, read at start, when it needs what the
// file's own `before` made. `openPage(browser, url)` opens the page the tests share, or a fresh one
// before every test with `pagePerTest` (closing the one before). The returned object holds
// `service`, `browser` and `page` while the tests run.
export function useServiceAndBrowser({ args, env, openPage, pagePerTest = false } = {}) {
  const ctx = {};
  const newPage = async () => {
    await ctx.page?.close();
    ctx.page = await openPage(ctx.browser, ctx.service.url);
  };
  before(async () => {
    ctx.service = await startService({ args, env: typeof env === "function" ? env() : env });
    ctx.browser = await launchBrowser();
    if (openPage && !pagePerTest) await newPage();
  });
  if (openPage && pagePerTest) beforeEach(newPage);
  after(async () => {
    await ctx.browser?.close();
    await ctx.service?.stop();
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

// Resolves once the page's status line begins with the text.
export function statusStarts(page, text) {
  return page.waitForFunction((t) => document.getElementById("statusText").textContent.startsWith(t), text);
}

// Until the toast says exactly this.
export function waitToast(page, text) {
  return page.waitForFunction((t) => document.getElementById("toast").textContent === t, text);
}
