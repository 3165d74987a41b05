import assert from "node:assert/strict";
import { test } from "node:test";
import { productTitle } from "../support/version.mjs";
import { useServiceAndBrowser } from "./harness.mjs";

const ctx = useServiceAndBrowser();

test("the page takes its title from the desktop_session query", async () => {
  const page = await ctx.context.newPage();
  await page.goto(ctx.service.url + "?desktop_session=ORV-DESKTOP-42-123456789");
  assert.equal(await page.title(), "ORV-DESKTOP-42-123456789");
});

test("without a session the page keeps the product title", async () => {
  const page = await ctx.context.newPage();
  await page.goto(ctx.service.url);
  assert.equal(await page.title(), productTitle);
});

test("the three scripts load with their script types and publish their globals", async () => {
  const page = await ctx.context.newPage();
  const failures = [];
  page.on("pageerror", (e) => failures.push(e.message));
  page.on("console", (m) => m.type() === "error" && failures.push(m.text()));
  await page.goto(ctx.service.url);
  await page.waitForLoadState("load");
  assert.deepEqual(await page.evaluate(() => [typeof ORV_EMOJI_CATEGORIES, typeof ORV_FLAGS, typeof ORV_ADAPTERS]), ["object", "object", "object"]);
  assert.deepEqual(failures, []);
});
