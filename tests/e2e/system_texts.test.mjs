// The texts that name the system's own dialogs: Windows' where the host's health answer says Windows,
// none elsewhere. The dialog routes are answered by the test, held until it has read the waiting text.
import assert from "node:assert/strict";
import { after, before, beforeEach, describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { installModules } from "../support/page_modules.mjs";
import { mainListXml } from "./workspace_fixture.mjs";

const SYSTEMS = {
  windows: {
    opening: "Opening Windows file selector…",
    openingAr: "جارٍ فتح نافذة اختيار الملفات في Windows…",
    notOpened: "Open failed: Windows could not open the selected file.",
    saving: "Opening native Windows save dialog…",
    notSaved: "Save failed: Windows save failed.",
  },
  linux: {
    opening: "Opening file selector…",
    openingAr: "جارٍ فتح نافذة اختيار الملفات…",
    notOpened: "Open failed: The selected file could not be opened.",
    saving: "Opening save dialog…",
    notSaved: "Save failed: The file could not be saved.",
  },
};

const ctx = useServiceAndBrowser();

// A page with the health answer's platform replaced by `platform`; the Linux program's own answer
// says "linux".
async function openAs(platform) {
  const page = await ctx.context.newPage();
  await page.route(/\/api\/health$/, async (route) => {
    const answer = await (await route.fetch()).json();
    await route.fulfill({ json: { ...answer, platform } });
  });
  await page.goto(ctx.service.url);
  await installModules(page);
  return page;
}

// The route's requests wait until `answer` is called; each is then answered with an unsuccessful reply
// that gives no error.
async function holdRoute(page, path) {
  let answer;
  const answered = new Promise((resolve) => (answer = resolve));
  await page.route(new RegExp(`${path}$`), async (route) => {
    await answered;
    await route.fulfill({ json: { ok: false } });
  });
  return answer;
}

const statusIs = (page, text) => page.waitForFunction((t) => document.getElementById("statusText").textContent === t, text);

// The page learns its system when it starts: the tests of one system share a page.
for (const [platform, texts] of Object.entries(SYSTEMS)) {
  describe(`texts that name the system on ${platform}`, () => {
    let page;
    before(async () => (page = await openAs(platform)));
    beforeEach(() => resetToStart(page));
    after(() => page.close());

    test("the open dialog's waiting text, in both languages, and a failure without an error", async () => {
      const answer = await holdRoute(page, "/api/open-file");
      await page.click("#openChannelBtn");
      await statusIs(page, texts.opening);
      await page.evaluate(() => W.applyLanguage("ar"));
      await statusIs(page, texts.openingAr);
      await page.evaluate(() => W.applyLanguage("en"));
      answer();
      await statusIs(page, texts.notOpened);
    });

    test("the save dialog's waiting text and a failure without an error", async () => {
      await page.evaluate((channel) => W.loadLists({ channel }), mainListXml());
      const answer = await holdRoute(page, "/api/save-file");
      await page.keyboard.press("Control+s");
      await statusIs(page, texts.saving);
      answer();
      await statusIs(page, texts.notSaved);
    });
  });
}
