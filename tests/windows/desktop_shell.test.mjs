// orvanta.exe with its window under Wine, on the display run.sh gives, around a stand-in browser
// (browser_standin.cpp) put where the shell looks for the browser. The stand-in reports what happens to
// it in a file; the test acts on the main window as the user and Windows would (xdotool, taskkill)
// and waits for each event to show in that report.
import assert from "node:assert/strict";
import { execFile, spawn } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { request } from "node:http";
import { tmpdir, userInfo } from "node:os";
import path from "node:path";
import { after, describe, test } from "node:test";
import { promisify } from "node:util";
import { productTitle } from "../support/version.mjs";
import { windowsPath } from "./service.mjs";

const limit = 30000;  // for each wait, each request and each program the test runs
const run = (program, args) => promisify(execFile)(program, args, { timeout: limit });
const wine = "/usr/lib/wine/wine64";
const dir = mkdtempSync(path.join(tmpdir(), "orv-shell-"));
after(() => rmSync(dir, { recursive: true, force: true }));

// A file in the prefix's drive C:, as Linux and as Windows name it.
const driveC = (...parts) => ({ linux: path.join(process.env.WINEPREFIX, "drive_c", ...parts), windows: "C:\\" + parts.join("\\") });
const localAppData = ["users", userInfo().username, "AppData", "Local"];
const edge = driveC(...localAppData, "Microsoft", "Edge", "Application", "msedge.exe");
const chrome = driveC("Program Files", "Google", "Chrome", "Application", "chrome.exe");

const WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_CAPTION = 0xc00000, WS_THICKFRAME = 0x40000;

async function waitFor(check, what) {
  const deadline = Date.now() + limit;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error("timed out waiting for " + what());
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A request on a connection of its own, closed after the answer: an idle connection kept open would
// hold the program up when it ends. A body is posted as JSON.
function call(url, body) {
  return new Promise((resolve, reject) => {
    const method = body === undefined ? "GET" : "POST";
    const req = request(url, { method, agent: false, headers: { connection: "close" } }, (res) => {
      let text = "";
      res.setEncoding("utf8");
      res.on("data", (chunk) => (text += chunk));
      res.on("end", () => resolve({ status: res.statusCode, text }));
    });
    req.setTimeout(limit, () => req.destroy(new Error(`no answer from ${url}`)));
    req.on("error", reject);
    req.end(body === undefined ? undefined : JSON.stringify(body));
  });
}

// The Linux processes whose command line holds `text` (Wine shows a program's Windows command line).
function processesWith(text) {
  return readdirSync("/proc").filter((entry) => {
    try {
      return /^\d+$/.test(entry) && readFileSync(`/proc/${entry}/cmdline`, "utf8").includes(text);
    } catch {
      return false;
    }
  });
}

// Starts orvanta.exe with the stand-in put at each of `browsers`, and waits for its main window and
// the browser.
async function startWindow(browsers) {
  for (const browser of browsers) {
    mkdirSync(path.dirname(browser.linux), { recursive: true });
    copyFileSync(process.env.ORVANTA_BROWSER_STANDIN, browser.linux);
  }
  const report = path.join(mkdtempSync(path.join(dir, "run-")), "report.txt");
  const proc = spawn(wine, [process.env.ORVANTA_EXE], {
    env: { ...process.env, ORVANTA_STANDIN_REPORT: windowsPath(report) },
    stdio: "ignore",
  });
  const text = () => {
    try {
      return readFileSync(report, "utf8");
    } catch {
      return "";
    }
  };
  const events = () =>
    text()
      .split("\n")
      .filter(Boolean)
      .map((line) => {
        const [kind, ...fields] = line.split("\t");
        if (kind !== "window") return { kind, value: fields[0] };
        const [role, parent, style, width, height] = fields;
        return { kind, role, parent, style: parseInt(style, 16), width: +width, height: +height };
      });
  const log = () => {
    try {
      return readFileSync(driveC(...localAppData, "Orvanta", "Orvanta-v7-0-12.log").linux, "utf8");
    } catch {
      return "";
    }
  };
  const app = {
    events,
    until: (check, what) => waitFor(check, () => `${what}; the browser reported:\n${text()}\nthe log:\n${log()}`),
    // The page's window as last reported, once it satisfies `check`.
    page: (check, what) => app.until(() => events().findLast((e) => e.kind === "window" && e.role === "page" && check(e)), what),
    argument: (name) => events().find((e) => e.kind === "arg" && e.value.startsWith(name + "="))?.value.slice(name.length + 1),
    get session() {
      return new URL(app.argument("--app")).searchParams.get("desktop_session");
    },
    // What Windows does when the user closes the window: WM_CLOSE to the program's windows. The
    // session value carries the program's Windows process id.
    close: () => run(wine, ["taskkill", "/pid", app.session.split("-")[2]]),
    resize: (width, height) => run("xdotool", ["windowsize", app.main, String(width), String(height)]),
    // Ends the program at once, leaving it no chance to end the browser: as Windows ends a program
    // (taskkill /f), or as its Linux process dies.
    kill: (how) => (how === "windows" ? run(wine, ["taskkill", "/f", "/pid", app.session.split("-")[2]]) : proc.kill("SIGKILL")),
    exited: () => app.until(() => proc.exitCode !== null || proc.signalCode !== null, "the program to exit"),
    // The browser's processes: it and its helper.
    browserEnded: () => app.until(() => processesWith(app.session).length === 0, "the browser's processes to end"),
    // The window closes, the browser's processes end with it, and the program exits.
    async assertEndsWithTheBrowser() {
      await app.exited();
      assert.equal(proc.exitCode, 0);
      await app.browserEnded();
    },
    dispose() {
      proc.kill("SIGKILL");
      if (app.argument("--app")) for (const pid of processesWith(app.session)) process.kill(Number(pid), "SIGKILL");
      for (const browser of browsers) rmSync(browser.linux, { force: true });
    },
  };
  try {
    const { stdout } = await run("xdotool", ["search", "--sync", "--onlyvisible", "--pid", String(proc.pid), "--name", `^${productTitle}$`]);
    app.main = stdout.trim().split("\n")[0];
    // Once the page's window is reported, every argument has been; the browser started its helper before.
    await app.until(() => events().some((e) => e.kind === "window"), "the browser's window");
    await app.until(() => processesWith(app.session).length === 2, "the browser's and its helper's processes");
    return app;
  } catch (error) {
    app.dispose();
    throw error;
  }
}

const embedded = (e) => e.parent === productTitle && (e.style & WS_VISIBLE) !== 0;

describe("the Windows shell around the browser", { concurrency: 1 }, () => {
  let app;
  after(() => app?.dispose());

  test("Edge is taken before Chrome, and started in application mode on the running page with its own profile, off screen", async () => {
    app = await startWindow([chrome, edge]);
    assert.equal(app.events()[0].value, edge.windows);
    const page = new URL(app.argument("--app"));
    assert.equal(page.hostname, "127.0.0.1");
    assert.match(app.session, /^ORV-DESKTOP-\d+-\d+$/);
    assert.equal((await call(page)).status, 200);
    assert.equal(JSON.parse((await call(new URL("/api/health", page))).text).platform, "windows");

    const profile = driveC(...localAppData, "Orvanta", "BrowserProfile");
    assert.equal(app.argument("--user-data-dir"), profile.windows);
    assert.ok(statSync(profile.linux).isDirectory());
    const [x, y] = app.argument("--window-position").split(",").map(Number);
    const [width, height] = app.argument("--window-size").split(",").map(Number);
    assert.ok(x + width <= 0 || y + height <= 0, `${x},${y} ${width}x${height} is on the screen`);
  });

  test("the page's window, found by its title, becomes a borderless child filling the main window, and keys typed there reach its input surface", async () => {
    const { stdout } = await run("xdotool", ["getwindowgeometry", app.main]);
    const [, width, height] = /Geometry: (\d+)x(\d+)/.exec(stdout).map(Number);
    const page = await app.page((e) => embedded(e) && e.width === width && e.height === height, `the page's window embedded in ${width}x${height}`);
    assert.equal(page.style & (WS_CHILD | WS_POPUP | WS_CAPTION | WS_THICKFRAME), WS_CHILD, page.style.toString(16));
    await app.until(() => app.events().some((e) => e.kind === "focus" && e.value === "surface"), "the focus on the input surface");
    // A window of another session, of the same class, stays as it was.
    assert.deepEqual(
      app.events().filter((e) => e.kind === "window" && e.role === "other" && (e.parent || e.style & WS_CHILD)),
      [],
    );

    await run("xdotool", ["windowfocus", "--sync", app.main]);
    await run("xdotool", ["type", "--delay", "20", "orv"]);
    await app.until(() => app.events().filter((e) => e.kind === "key").map((e) => e.value).join("") === "orv", "the typed keys");
  });

  test("the page's window follows the main window's size", async () => {
    await app.resize(900, 600);
    await app.page((e) => embedded(e) && e.width === 900 && e.height === 600, "the page's window at 900x600");
  });

  test("closing the window without a page that holds unsaved changes closes it at once and ends the browser with its helper", async () => {
    await app.close();
    await app.assertEndsWithTheBrowser();
  });
});

describe("closing over unsaved changes", { concurrency: 1 }, () => {
  let app;
  after(() => app?.dispose());

  test("without Edge, Chrome is started; a close is put to the page, and the window closes only once the page agrees", async () => {
    app = await startWindow([chrome]);
    assert.equal(app.events()[0].value, chrome.windows);
    await app.page(embedded, "the page's window embedded");
    // The test is the page: it has unsaved changes and listens for closes.
    const origin = new URL(app.argument("--app")).origin;
    const post = async (route, body) => JSON.parse((await call(origin + route, body)).text);
    await post("/api/window/unsaved", { unsaved: true });
    const asked = post("/api/window/wait-close", {});

    await app.close();
    assert.deepEqual(await asked, { close: true, ok: true });
    // Handled after the close, a resize shows the window and the browser still there.
    await app.resize(800, 500);
    await app.page((e) => embedded(e) && e.width === 800 && e.height === 500, "the page's window at 800x500");
    assert.notDeepEqual(processesWith(app.session), []);

    await post("/api/window/close-answer", { close: true });
    await app.assertEndsWithTheBrowser();
  });
});

// A program that crashes or is killed cannot end the browser itself: the browser's processes must
// end with it all the same, else they run on off screen and the next start on the same profile hands
// its page over to them.
describe("a program ended at once", { concurrency: 1 }, () => {
  for (const how of ["windows", "linux"]) {
    test(`ended by ${how === "windows" ? "Windows (taskkill /f)" : "its Linux process's end"}, it takes the browser and its helper with it`, async () => {
      const app = await startWindow([edge]);
      try {
        await app.kill(how);
        await app.exited();
        await app.browserEnded();
      } finally {
        app.dispose();
      }
    });
  }
});
