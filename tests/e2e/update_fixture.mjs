// The update check in the page: the host's two update routes answered by the test, and what the page
// shows of a check.
import { stopClock } from "./harness.mjs";
import { installModules } from "../support/page_modules.mjs";

export const offer = (latest, extra = {}) => ({
  ok: true,
  current_version: "7.0.16",
  update_available: true,
  manifest: { latest_version: latest, download_url: "https://update.velmora.example/get", mandatory: false, ...extra },
});

// The host's answers as at the page's start: the offer of 7.0.17 for every check, the download page
// opened, nothing asked yet.
export function answerAsAtStart(host) {
  return Object.assign(host, { check: { body: offer("7.0.17") }, open: { body: { ok: true } }, checks: [], opened: [], hold: null });
}

// A page with the update routes answered from `host`:
// `check` ({status, body}) for every check, `open` for every request to open the download page; a check
// waits while `host.hold` is a pending promise.
export async function openUpdatePage(context, url) {
  // The clock stands still from the page's first moment: the automatic check comes only when a test
  // runs the clock to it.
  await stopClock(context);
  const page = await context.newPage();
  const host = answerAsAtStart({});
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

// What the tests read and do on `ctx.page`, the page of the test running.
export function updateLooks(ctx) {
  const dialog = () =>
    ctx.page.evaluate(() => {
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
  return {
    check: (manual) => ctx.page.evaluate((manual) => W.checkForUpdates({ manual }), manual),
    dialog,
    shown: async () => (await dialog()).open,
    toastText: () =>
      ctx.page.evaluate(() => {
        const box = document.getElementById("toast");
        return box.classList.contains("show") ? box.textContent : "";
      }),
    statusText: () => ctx.page.textContent("#statusText"),
  };
}
