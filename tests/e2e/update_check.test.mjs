// The update check in the page, with the host's two update routes answered by the test.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { stopClock, useServiceAndBrowser } from "./harness.mjs";
import { installModules } from "../support/page_modules.mjs";

const offer = (latest, extra = {}) => ({
  ok: true,
  current_version: "7.0.16",
  update_available: true,
  manifest: { latest_version: latest, download_url: "https://update.velmora.example/get", mandatory: false, ...extra },
});

// A page of a fresh context (nothing stored) with the update routes answered from `host`:
// `check` ({status, body}) for every check, `open` for every request to open the download page; a check
// waits while `host.hold` is a pending promise.
async function openUpdatePage(context, url) {
  // The clock stands still from the page's first moment: the automatic check comes only when a test
  // runs the clock to it.
  await stopClock(context);
  const page = await context.newPage();
  const host = { check: { body: offer("7.0.17") }, open: { body: { ok: true } }, checks: [], opened: [], hold: null };
  await page.route(/\/api\/update\/check(\?|$)/, async (route) => {
    host.checks.push(route.request().url());
    await host.hold;
    const { status = 200, body } = host.check;
    await route.fulfill({ status, contentType: "application/json", body: typeof body === "string" ? body : JSON.stringify(body) });
  });
  await page.route(/\/api\/update\/open$/, async (route) => {
    host.opened.push(route.request().postDataJSON());
    const { status = 200, body } = host.open;
    await route.fulfill({ status, contentType: "application/json", body: JSON.stringify(body) });
  });
  await page.goto(url);
  await installModules(page);
  page.host = host;
  return page;
}

const ctx = useServiceAndBrowser({ openPage: openUpdatePage, fresh: "context" });

const check = (manual) => ctx.page.evaluate((manual) => W.checkForUpdates({ manual }), manual);

function dialog() {
  return ctx.page.evaluate(() => {
    const byId = (id) => document.getElementById(id);
    return {
      open: byId("updateModal").classList.contains("open"),
      hidden: byId("updateModal").getAttribute("aria-hidden"),
      title: byId("updateTitle").textContent,
      pill: byId("updateVersionPill").textContent,
      skip: !byId("updateSkipBtn").hidden,
      later: !byId("updateLaterBtn").hidden,
      download: byId("updateDownloadBtn").textContent,
    };
  });
}

const shown = async () => (await dialog()).open;
const toastText = () =>
  ctx.page.evaluate(() => {
    const box = document.getElementById("toast");
    return box.classList.contains("show") ? box.textContent : "";
  });
const statusText = () => ctx.page.textContent("#statusText");

describe("the offer", () => {
  test("the automatic check 1400 ms after start offers V7.0.17; Later and Escape close it", async () => {
    const { page } = ctx;
    await page.clock.runFor(1300);
    assert.equal(page.host.checks.length, 0);
    await page.clock.runFor(100);
    await page.locator("#updateModal.open").waitFor();
    assert.equal(page.host.checks.length, 1);
    assert.match(new URL(page.host.checks[0]).search, /^\?t=\d+$/);
    const offered = await dialog();
    assert.deepEqual(offered, { ...offered, open: true, hidden: "false", pill: "V7.0.17", skip: true, later: true, download: "Download" });
    assert.match(offered.title, /V7\.0\.17/);

    await page.click("#updateLaterBtn");
    assert.deepEqual(await dialog(), { ...offered, open: false, hidden: "true" });
    await check(true);
    await page.keyboard.press("Escape");
    assert.equal(await shown(), false);
  });

  test("a mandatory offer has only its download button, stays open on Escape and after downloading", async () => {
    const { page } = ctx;
    page.host.check = { body: offer("7.1", { minimum_version: "7.0.17", mandatory: true }) };
    await check(false);
    const offered = await dialog();
    assert.equal(offered.open, true);
    assert.equal(offered.pill, "V7.1");
    assert.deepEqual([offered.skip, offered.later], [false, false]);
    await page.keyboard.press("Escape");
    assert.equal(await shown(), true);

    await page.evaluate(() => W.openCurrentUpdate());
    assert.deepEqual(page.host.opened, [{ url: "https://update.velmora.example/get" }]);
    assert.equal(await shown(), true);
    assert.equal((await dialog()).download, "Download Required Update");
  });

  test("download asks the host to open the offer's page; a refusal is shown and the offer stays", async () => {
    const { page } = ctx;
    await check(true);
    page.host.open = { status: 400, body: { ok: false, error: "update URL is not approved" } };
    await page.click("#updateDownloadBtn");
    await page.locator("#updateDownloadBtn:not([disabled])").waitFor();
    assert.equal(await toastText(), "update URL is not approved");
    assert.equal(await shown(), true);
    assert.equal((await dialog()).download, "Download Update");

    page.host.open = { body: { ok: true } };
    await page.evaluate(() => W.openCurrentUpdate());
    assert.equal(await shown(), false);
    assert.deepEqual(page.host.opened, [{ url: "https://update.velmora.example/get" }, { url: "https://update.velmora.example/get" }]);
  });
});

describe("skipping a version", () => {
  test("a skipped version is offered again only by a manual check, a newer one by any", async () => {
    const { page } = ctx;
    await check(true);
    await page.click("#updateSkipBtn");
    assert.equal(await shown(), false);
    assert.equal(await page.evaluate(() => localStorage.getItem("orv-skipped-update")), "7.0.17");

    await check(false);
    assert.equal(await shown(), false);
    page.host.check = { body: offer("7.0.18") };
    await check(false);
    assert.equal((await dialog()).pill, "V7.0.18");
    await page.click("#updateLaterBtn");
    page.host.check = { body: offer("7.0.17") };
    await check(true);
    assert.equal((await dialog()).pill, "V7.0.17");
  });

  test("the older releases' key is read while the newer one is absent, and never written", async () => {
    const { page } = ctx;
    const stored = () => page.evaluate(() => [localStorage.getItem("orv-skipped-update"), localStorage.getItem("orv-v709-skipped-update")]);
    await page.evaluate(() => localStorage.setItem("orv-v709-skipped-update", "7.0.17"));
    await check(false);
    assert.equal(await shown(), false);

    page.host.check = { body: offer("7.0.18") };
    await check(true);
    await page.click("#updateSkipBtn");
    assert.deepEqual(await stored(), ["7.0.18", "7.0.17"]);
    page.host.check = { body: offer("7.0.17") };
    await check(false);
    assert.equal((await dialog()).pill, "V7.0.17");
  });
});

describe("checking", () => {
  test("manual checks tell the outcome; automatic ones say nothing but offers", async () => {
    const { page } = ctx;
    const cases = [
      { name: "up to date", check: { body: { ok: true, current_version: "7.0.16", update_available: false, manifest: {} } }, told: "Orvanta V7.0.16 is up to date." },
      { name: "the host's failure", check: { status: 502, body: { ok: false, error: "update server returned HTTP 404" } }, told: "update server returned HTTP 404" },
      { name: "an answer that is not JSON", check: { status: 500, body: "<html>" }, told: "Update server is unavailable." },
    ];
    // The automatic check of the start first comes and ends: a check asked while one runs does nothing.
    page.host.check = cases[0].check;
    await page.clock.runFor(1400);
    await page.locator("#checkUpdatesBtn:not(.busy)").waitFor();
    assert.equal(page.host.checks.length, 1);
    for (const { name, check: answer, told } of cases) {
      page.host.check = answer;
      await check(false);
      assert.equal(await toastText(), "", name);
      await check(true);
      assert.equal(await toastText(), told, name);
      assert.equal(await statusText(), "Ready", name);
      await page.clock.runFor(6500);
      assert.equal(await shown(), false, name);
    }
  });

  test("a second click while a check runs does nothing", async () => {
    const { page } = ctx;
    let release;
    page.host.hold = new Promise((resolve) => (release = resolve));
    page.host.check = { body: { ok: true, current_version: "7.0.16", update_available: false } };
    await page.click("#checkUpdatesBtn");
    await page.click("#checkUpdatesBtn");
    await page.dispatchEvent("#aboutCheckUpdatesBtn", "click");
    assert.equal(await page.getAttribute("#checkUpdatesBtn", "class"), "btn icon busy");
    assert.equal(await statusText(), "Checking the official Velmora update server…");
    release();
    await page.locator("#checkUpdatesBtn:not(.busy)").waitFor();
    assert.equal(page.host.checks.length, 1);
    assert.equal(await toastText(), "Orvanta V7.0.16 is up to date.");
    assert.equal(await statusText(), "Ready");
  });
});
