// Runs the real program with its window on the test's X display, and looks at X windows.
import { execFileSync, spawn } from "node:child_process";
import { chmodSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { productTitle } from "../support/version.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const orvantaBin = process.env.ORVANTA_BIN || path.join(root, "build", "orvanta");
const probeBin = path.join(path.dirname(orvantaBin), "orvanta_x11_probe");
const chromiumBin = process.env.CHROMIUM_BIN || "/usr/bin/chromium";

// `what` names what was waited for; a function is asked only on time-out (a log read then says more).
export async function waitFor(check, ms, what) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error("timed out waiting for " + (typeof what === "function" ? what() : what));
    await new Promise((r) => setTimeout(r, 100));
  }
}

// Starts `orvanta` (no switch: with its window) with a cache folder of its own.
export function startDesktop({ env = {} } = {}) {
  const cacheHome = mkdtempSync(path.join(tmpdir(), "orv-desktop-"));
  const proc = spawn(orvantaBin, [], {
    env: { ...process.env, XDG_CACHE_HOME: cacheHome, ...env },
    stdio: ["ignore", "ignore", "pipe"],
  });
  let stderr = "";
  proc.stderr.on("data", (chunk) => (stderr += chunk));
  const exited = new Promise((resolve) => proc.on("exit", (code, signal) => resolve({ code, signal })));
  const cacheDir = path.join(cacheHome, "Orvanta");
  const log = () => {
    try {
      return readFileSync(path.join(cacheDir, "Orvanta-v7-0-12.log"), "utf8");
    } catch {
      return "";
    }
  };
  return {
    proc,
    cacheDir,
    // The cache folder's, or, as root, the one in the home made for the browser's account.
    get profileDir() {
      return /^ORV \S+ \S+ browser profile: (.*)$/m.exec(log())?.[1] ?? path.join(cacheDir, "BrowserProfile");
    },
    exited,
    stderr: () => stderr,
    log,
    // Waits up to `ms` for the process to end; then it is killed, and the result says so.
    async exit(ms) {
      let timer;
      const late = new Promise((r) => (timer = setTimeout(() => r(null), ms)));
      const ended = await Promise.race([exited, late]);
      clearTimeout(timer);
      if (!ended) proc.kill("SIGKILL");
      return ended ?? { code: null, signal: "still running after " + ms + " ms" };
    },
    async dispose() {
      if (proc.exitCode === null && proc.signalCode === null) {
        proc.kill("SIGKILL");
        await exited;
      }
      const profileDir = this.profileDir;
      for (const pid of browserProcesses(profileDir)) process.kill(pid, "SIGKILL");
      rmSync(cacheHome, { recursive: true, force: true });
      // A program killed here leaves the folder it made for the browser's account.
      const home = path.dirname(profileDir);
      if (path.basename(home).startsWith("orvanta-browser-")) rmSync(home, { recursive: true, force: true });
    },
  };
}

// Running processes whose command line names this browser profile.
export function browserProcesses(profileDir) {
  const marker = "--user-data-dir=" + profileDir;
  const found = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let cmdline = "";
    try {
      cmdline = readFileSync(`/proc/${entry}/cmdline`, "utf8");
    } catch {
      continue;
    }
    if (cmdline.split("\0").includes(marker)) found.push(Number(entry));
  }
  return found;
}

// The browser's own process (not one of its helpers) as {pid, uid, args}; undefined before it starts.
export function browserMain(profileDir) {
  for (const pid of browserProcesses(profileDir)) {
    const args = readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0");
    if (args.some((a) => a.startsWith("--type="))) continue;
    const uid = Number(/^Uid:\s+(\d+)/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]);
    return { pid, uid, args };
  }
  return undefined;
}

// The processes of the browser's process group (its helpers do not all name the profile) that run in a
// PID namespace other than ours: the sandboxed ones.
export function sandboxedProcesses(browserPid) {
  const ours = readlinkSync("/proc/self/ns/pid");
  return readdirSync("/proc").filter((entry) => {
    if (!/^\d+$/.test(entry)) return false;
    try {
      // The process group is the fifth field, after the name in parentheses.
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const group = Number(stat.slice(stat.lastIndexOf(") ") + 2).split(" ")[2]);
      return group === browserPid && readlinkSync(`/proc/${entry}/ns/pid`) !== ours;
    } catch {
      return false;
    }
  });
}

// Whether the browser's sandbox can run here: as root, for the unprivileged account the program
// starts the browser as; it needs new user, PID and network namespaces.
export function sandboxCanRun() {
  const asAccount = process.getuid() === 0 ? ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] : [];
  const [cmd, ...args] = [...asAccount, "unshare", "--user", "--pid", "--net", "true"];
  try {
    execFileSync(cmd, args, { stdio: "ignore" });
    return true;
  } catch {
    return false;
  }
}

const run = (cmd, args) => execFileSync(cmd, args, { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });

export const probe = (...args) => run(probeBin, args).trim();

const windowLine = /^\s+(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((.*)\)\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)/;

// One window of `xwininfo -tree`: {id, name, class, width, height, x, y, absX, absY}.
function parseWindowLine(line) {
  const m = windowLine.exec(line);
  if (!m) return null;
  const [, id, name = "", cls, width, height, x, y, absX, absY] = m;
  return { id, name, class: cls, width: +width, height: +height, x: +x, y: +y, absX: +absX, absY: +absY };
}

// The window's parent and its direct children ("root" for the root window).
export function windowTree(id) {
  let text;
  try {
    text = run("xwininfo", ["-tree", ...(id === "root" ? ["-root"] : ["-id", id])]);
  } catch {
    return null;
  }
  const parent = /Parent window id: (0x[0-9a-f]+)/.exec(text)?.[1];
  // The tree is printed whole; direct children are the least indented lines.
  const lines = text.split("\n").filter((line) => windowLine.test(line));
  const indent = (line) => line.length - line.trimStart().length;
  const least = Math.min(...lines.map(indent));
  const children = lines.filter((line) => indent(line) === least).map(parseWindowLine);
  return { parent, children };
}

// The size and on-screen place of a window.
export function windowGeometry(id) {
  const text = run("xwininfo", ["-id", id]);
  const field = (name) => Number(new RegExp(name + ":\\s+(-?\\d+)").exec(text)[1]);
  return { x: field("Absolute upper-left X"), y: field("Absolute upper-left Y"), width: field("Width"), height: field("Height") };
}

export function windowProperty(id, name) {
  try {
    return run("xprop", ["-id", id, name]);
  } catch {
    return "";
  }
}

// The top-level window titled with the product title that this process made, or undefined. The probe
// looks itself: xwininfo gives up on the whole tree when one window vanishes during its walk.
export function mainWindowOf(pid) {
  const id = probe("main", String(pid), productTitle);
  return id ? { id } : undefined;
}

// How many colours a screenshot of this part of the screen holds.
export function screenshotColours(file, { x, y, width, height }) {
  run("import", ["-window", "root", "-crop", `${width}x${height}+${x}+${y}`, file]);
  return Number(run("identify", ["-format", "%k", file]));
}

// A folder to put first on PATH, whose browser is the real one started with a DevTools port as well, so
// that the test can act on the page in the window as its user would. Remove it after the test.
export function inspectableBrowserFolder() {
  const bin = mkdtempSync(path.join(tmpdir(), "orv-desktop-browser-"));
  // Run as root, the program starts it as an unprivileged account.
  chmodSync(bin, 0o755);
  writeFileSync(path.join(bin, "chromium"), `#!/bin/sh\nexec '${chromiumBin}' "$@" --remote-debugging-port=0\n`);
  chmodSync(path.join(bin, "chromium"), 0o755);
  return bin;
}

// The page in the window of a program started with that browser, once it has started up; `browser`
// is the DevTools connection, to be closed by the test.
export async function windowPage(app) {
  const portFile = path.join(app.profileDir, "DevToolsActivePort");
  const port = await waitFor(() => {
    try {
      return readFileSync(portFile, "utf8").split("\n")[0];
    } catch {
      return "";
    }
  }, 45000, "the browser's DevTools port");
  const browser = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
  const pages = () => browser.contexts().flatMap((context) => context.pages());
  const page = await waitFor(() => pages().find((p) => p.url().includes("desktop_session=")), 15000, "the window's page");
  await page.evaluate(async () => (await import("/app.js")).ready);
  return { browser, page };
}
