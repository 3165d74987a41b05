// The update check at the page's start: the automatic check, and the checks after it. Each test has a
// page of its own from its start, in a context of its own whose clock stands still until the test runs it.
import assert from "node:assert/strict";
import { test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { openUpdatePage, updateLooks } from "./update_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openUpdatePage, fresh: "context" });
const { check, dialog, shown, toastText, statusText } = updateLooks(ctx);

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
