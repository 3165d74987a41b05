// The application window on a real X display (run under xvfb-run): embedding, resizing, focus,
// closing (with the page's question over unsaved changes), and the desktop failures that end the
// program cleanly.
import assert from "node:assert/strict";
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  browserMain,
  browserProcesses,
  inspectableBrowserFolder,
  mainWindowOf,
  probe,
  sandboxCanRun,
  sandboxedProcesses,
  screenshotColours,
  startDesktop,
  waitFor,
  windowGeometry,
  windowPage,
  windowProperty,
  windowTree,
} from "./desktop_harness.mjs";

const embeddedLine = "Velmora application surface embedded into native window";

if (!process.env.DISPLAY) throw new Error("the desktop test needs an X display: run it under xvfb-run -a");

// Killed browser processes may take a moment to go; none may live on.
async function noBrowserLeft(app) {
  await waitFor(() => browserProcesses(app.profileDir).length === 0, 3000, "the browser processes to end");
}

// The browser window fills the main window's client area exactly.
function assertBrowserFills(main, browserId) {
  const tree = windowTree(main);
  assert.equal(tree.children.length, 1, "one child: the browser window");
  const [child] = tree.children;
  assert.equal(child.id, browserId);
  const size = windowGeometry(main);
  assert.deepEqual([child.x, child.y, child.width, child.height], [0, 0, size.width, size.height]);
}

// The browser keeps its sandbox wherever one can run, and never as root; where none can, it runs
// without one, and without the bar that would say so.
async function assertBrowserRights(app) {
  const main = await waitFor(() => browserMain(app.profileDir), 5000, "the browser's process");
  if (process.getuid() === 0) assert.notEqual(main.uid, 0, "the browser does not run as root");
  if (sandboxCanRun()) {
    assert.ok(!main.args.includes("--no-sandbox"), main.args.join(" "));
    assert.ok(sandboxedProcesses(main.pid).length > 0, "sandboxed helpers of the browser");
  } else {
    assert.ok(main.args.includes("--no-sandbox") && main.args.includes("--test-type"), main.args.join(" "));
  }
  assert.equal(statSync(app.profileDir).mode & 0o777, 0o700);
}

test("the page is embedded, follows resizing and focus, and closing ends everything", async (t) => {
  const app = startDesktop();
  t.after(() => app.dispose());
  await waitFor(() => app.log().includes(embeddedLine), 45000, () => "the embedded log line:\n" + app.log());
  assert.match(app.log(), /embedded native application engine started: \/\S+/);

  const main = mainWindowOf(app.proc.pid).id;
  assert.match(windowProperty(main, "WM_CLASS"), /"OrvantaNativeV714"/);
  assert.match(windowProperty(main, "_NET_WM_ICON"), /Icon \(48 x 48\)/);
  const tree = windowTree(main);
  const browser = tree.children[0];
  assert.ok(browser.name.startsWith(`ORV-DESKTOP-${app.proc.pid}-`), browser.name);
  assert.equal(windowTree(browser.id).parent, main);
  assertBrowserFills(main, browser.id);
  await assertBrowserRights(app);
  const profileDir = app.profileDir;

  // The keyboard focus goes to the page without a click; once the requests that follow the embedding
  // (the last at 1.4 s) are over, it still comes back whenever the main window itself takes it.
  await waitFor(() => probe("focus") === browser.id, 5000, "the focus on the browser window");
  await new Promise((r) => setTimeout(r, 2000));
  probe("focus", main);
  await waitFor(() => probe("focus") === browser.id, 5000, "the focus back on the browser window");

  const shot = path.join(app.cacheDir, "screen.png");
  assert.ok(screenshotColours(shot, windowGeometry(main)) > 1000, "the window shows the page, not a blank area");

  probe("resize", main, "900", "600");
  await waitFor(() => windowGeometry(main).width === 900 && windowTree(main).children[0]?.height === 600, 5000,
    "the browser window to follow the resize");
  assertBrowserFills(main, browser.id);

  probe("close", main);
  assert.deepEqual(await app.exit(10000), { code: 0, signal: null });
  await noBrowserLeft(app);
  // The home made for the browser's account goes with it; the user's own profile stays.
  assert.equal(existsSync(profileDir), process.getuid() !== 0);
  assert.doesNotMatch(app.log(), /desktop window error/);
});

test("closing the window before the browser is embedded ends without an error", async (t) => {
  const app = startDesktop();
  t.after(() => app.dispose());
  const main = await waitFor(() => mainWindowOf(app.proc.pid), 30000, () => "the main window:\n" + app.log());
  probe("close", main.id);
  assert.deepEqual(await app.exit(10000), { code: 0, signal: null });
  assert.doesNotMatch(app.log(), /desktop window error|embedded into native/);
  await noBrowserLeft(app);
});

test("a program ended by a signal ends its browser too", async (t) => {
  const app = startDesktop();
  t.after(() => app.dispose());
  await waitFor(() => app.log().includes(embeddedLine), 45000, () => "the embedded log line:\n" + app.log());
  const profileDir = app.profileDir;
  app.proc.kill("SIGTERM");
  assert.deepEqual(await app.exit(10000), { code: null, signal: "SIGTERM" });
  await noBrowserLeft(app);
  assert.equal(existsSync(profileDir), process.getuid() !== 0);
});

test("desktop failures are logged, shown and end the program with status 0", async (t) => {
  // A stand-in for the message box that writes down what it was asked to show.
  const bin = mkdtempSync(path.join(tmpdir(), "orv-desktop-bin-"));
  t.after(() => rmSync(bin, { recursive: true, force: true }));
  const shown = path.join(bin, "shown.txt");
  writeFileSync(path.join(bin, "zenity"), `#!/bin/sh\nprintf '%s\\n' "$@" > '${shown}'\n`);
  chmodSync(path.join(bin, "zenity"), 0o755);

  const cases = [
    {
      name: "no browser on PATH",
      env: { PATH: bin },
      error: "Microsoft Edge was not found. Orvanta requires the Edge engine",
      box: () => readFileSync(shown, "utf8"),
    },
    {
      name: "no display",
      env: { DISPLAY: "" },
      error: "cannot create Velmora desktop window: no X display is set (DISPLAY is empty)",
      box: (app) => app.stderr(),
    },
  ];
  for (const c of cases) {
    const app = startDesktop({ env: c.env });
    try {
      assert.deepEqual(await app.exit(15000), { code: 0, signal: null }, c.name);
      assert.ok(app.log().includes("desktop window error: " + c.error + "\n"), c.name + ":\n" + app.log());
      assert.ok(c.box(app).includes("Orvanta could not start"), c.name);
      assert.ok(c.box(app).includes(c.error), c.name);
    } finally {
      await app.dispose();
    }
  }
});

// The program with its page in the window, reachable by the test; `main` is the window's id.
async function startWithPage(t) {
  const bin = inspectableBrowserFolder();
  const app = startDesktop({ env: { PATH: `${bin}:${process.env.PATH}` } });
  t.after(async () => {
    await app.dispose();
    rmSync(bin, { recursive: true, force: true });
  });
  await waitFor(() => app.log().includes(embeddedLine), 45000, () => "the embedded log line:\n" + app.log());
  const { browser, page } = await windowPage(app);
  t.after(() => browser.close().catch(() => {}));
  return { app, page, main: mainWindowOf(app.proc.pid).id };
}

// An edit, or a save, that the host has heard of.
async function setUnsaved(page, unsaved) {
  const reported = page.waitForResponse("**/api/window/unsaved");
  await page.evaluate(async (unsaved) => {
    const models = await import("/app/workspace/models.js");
    if (unsaved) models.markDirty("channel", "edited");
    else models.clearDirty();
  }, unsaved);
  await reported;
}

// Closes the window over unsaved changes: it stays, and the page asks.
async function closeAndSeeTheQuestion({ app, page, main }) {
  probe("close", main);
  await page.waitForSelector("#confirmModal.open");
  assert.match(await page.textContent("#confirmText"), /unsaved changes/);
  assert.ok(mainWindowOf(app.proc.pid), "the window is still there");
}

test("a close over unsaved changes asks: Cancel keeps the window; once saved, it closes at once", async (t) => {
  const run = await startWithPage(t);
  // No bar of the browser's takes room above the page: the page is as tall as the window.
  const browser = windowTree(run.main).children[0];
  assert.equal(await run.page.evaluate(() => innerHeight), browser.height);
  await setUnsaved(run.page, true);
  await closeAndSeeTheQuestion(run);
  const answered = run.page.waitForResponse("**/api/window/close-answer");
  await run.page.click("#confirmCancel");
  await answered;
  assert.ok(mainWindowOf(run.app.proc.pid), "the window is still there");
  assert.equal(run.app.proc.exitCode, null);

  await setUnsaved(run.page, false);
  probe("close", run.main);
  assert.deepEqual(await run.app.exit(10000), { code: 0, signal: null });
  await noBrowserLeft(run.app);
});

test("a second close at once keeps the question, and Discard closes the window", async (t) => {
  const run = await startWithPage(t);
  await setUnsaved(run.page, true);
  await closeAndSeeTheQuestion(run);
  probe("close", run.main);
  // The window handles its messages in order: once the focus it is given has gone on to the browser,
  // the second close has been handled too.
  const browser = windowTree(run.main).children[0].id;
  probe("focus", run.main);
  await waitFor(() => probe("focus") === browser, 5000, "the focus handed on to the browser window");
  assert.ok(mainWindowOf(run.app.proc.pid), "the window is still there");
  assert.ok(await run.page.isVisible("#confirmModal.open"));
  // The page goes with the window as soon as its answer arrives.
  await run.page.evaluate(() => document.getElementById("confirmAlt").click()).catch(() => {});
  assert.deepEqual(await run.app.exit(10000), { code: 0, signal: null });
  await noBrowserLeft(run.app);
  assert.doesNotMatch(run.app.log(), /desktop window error/);
});
