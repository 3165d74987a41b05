// The update check in the page asked for by the tests, with the host's two update routes answered by
// the test. The tests share a page whose clock stands still, so its start's automatic check never comes:
// the check at the start is update_start's.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { answerAsAtStart, offer, openUpdatePage, updateLooks } from "./update_fixture.mjs";

async function resetPage(page) {
  answerAsAtStart(page.host);
  await resetToStart(page);
}

const ctx = useServiceAndBrowser({ openPage: openUpdatePage, resetPage });
const { check, dialog, shown, toastText, statusText } = updateLooks(ctx);

describe("the offer", () => {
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
