// The confirmation and position dialogs, and Escape.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { openWorkspacePage } from "./workspace_fixture.mjs";

// One page for the file: before each test whatever dialog is open is closed, the focus let go (so a test
// sees its own dialog take it) and the answers forgotten.
const ctx = useServiceAndBrowser({
  openPage: openWorkspacePage,
  async resetPage(page) {
    await page.keyboard.press("Escape");
    await page.evaluate(() => {
      document.activeElement?.blur();
      window.answers = [];
    });
  },
});

// Opens a dialog through its function and keeps its answer in window.answers.
const ask = (call, options) =>
  ctx.page.evaluate(
    ([call, options]) => {
      window.answers ??= [];
      const promise = call === "position" ? W.requestFavoritePosition(options) : W.confirmAction(...options);
      promise.then((answer) => window.answers.push(answer));
    },
    [call, options],
  );

const answers = () => ctx.page.evaluate(() => window.answers ?? []);

const dialogState = (id) =>
  ctx.page.evaluate((id) => {
    const modal = document.getElementById(id);
    return { open: modal.classList.contains("open"), hidden: modal.getAttribute("aria-hidden") };
  }, id);

const positionShown = () =>
  ctx.page.evaluate(() => {
    const input = document.getElementById("positionInput");
    return { min: input.min, max: input.max, value: input.value, hint: document.getElementById("positionHint").textContent };
  });

async function typePosition(text) {
  await ctx.page.fill("#positionInput", text);
}

// The field takes the focus a moment after the dialog opens.
const fieldFocused = () => ctx.page.waitForFunction(() => document.activeElement === document.getElementById("positionInput"));

describe("position dialog", () => {
  const cases = [
    {
      name: "a start above the maximum is held at it; 0 applies as the minimum",
      options: { min: 1, max: 10, value: 40 },
      shown: { min: "1", max: "10", value: "10", hint: "Allowed position: 1–10." },
      typed: "0",
      answer: 1,
    },
    {
      name: "a value that is not a number starts at the minimum; fractions are cut",
      options: { min: 3, max: 9, value: "soon" },
      shown: { min: "3", max: "9", value: "3", hint: "Allowed position: 3–9." },
      typed: "7.9",
      answer: 7,
    },
    {
      name: "a minimum below 1 is raised to 1; an empty field applies as the lower bound",
      options: { min: -4, max: 5, value: 2.6 },
      shown: { min: "1", max: "5", value: "2", hint: "Allowed position: 1–5." },
      typed: "",
      answer: 1,
    },
    {
      name: "a maximum below the minimum gives way to the minimum",
      options: { min: 6, max: 2, value: 1 },
      shown: { min: "6", max: "6", value: "6", hint: "Allowed position: 6–6." },
      typed: "99",
      answer: 6,
    },
    {
      name: "several channels are told the positions they will occupy",
      options: { min: 1, max: 8, total: 10, count: 3, value: 2 },
      shown: { min: "1", max: "8", value: "2", hint: "The 3 selected channels will occupy positions 2–4 in their current order." },
      typed: "42",
      answer: 8,
    },
  ];
  for (const { name, options, shown, typed, answer } of cases) {
    test(name, async () => {
      await ask("position", options);
      assert.deepEqual(await positionShown(), shown);
      await typePosition(typed);
      await ctx.page.click("#positionApply");
      assert.deepEqual(await answers(), [answer]);
      assert.deepEqual(await dialogState("positionModal"), { open: false, hidden: "true" });
    });
  }

  test("the hint follows the typed start, held between the bounds and ending at the total", async () => {
    await ask("position", { min: 2, max: 9, total: 10, count: 3, value: 4 });
    const hints = [];
    for (const typed of ["6", "1", "50", ""]) {
      await typePosition(typed);
      hints.push((await positionShown()).hint);
    }
    assert.deepEqual(hints, [
      "The 3 selected channels will occupy positions 6–8 in their current order.",
      "The 3 selected channels will occupy positions 2–4 in their current order.",
      "The 3 selected channels will occupy positions 9–10 in their current order.",
      "The 3 selected channels will occupy positions 2–4 in their current order.",
    ]);
  });

  test("the dialog opens with its texts and then focuses the field with its text selected", async () => {
    await ask("position", { title: "Move 2 channels", text: "Where to?", min: 1, max: 300, value: 125 });
    assert.deepEqual(await dialogState("positionModal"), { open: true, hidden: "false" });
    assert.deepEqual(
      await ctx.page.evaluate(() => [document.getElementById("positionTitle").textContent, document.getElementById("positionText").textContent]),
      ["Move 2 channels", "Where to?"],
    );
    const focus = () =>
      ctx.page.evaluate(() => {
        const input = document.getElementById("positionInput");
        return [document.activeElement === input, input.value.slice(input.selectionStart ?? 0, input.selectionEnd ?? 0) || window.getSelection().toString()];
      });
    await fieldFocused();
    assert.deepEqual(await focus(), [true, "125"]);
  });

  const keyCases = [
    ["Enter applies the typed position", "Enter", "5", [5]],
    ["Escape cancels", "Escape", "5", [null]],
  ];
  for (const [name, key, typed, expected] of keyCases) {
    test(name, async () => {
      await ask("position", { min: 1, max: 9 });
      await fieldFocused();
      await typePosition(typed);
      // The document hears the key after the field, so it sees whether the default was suppressed.
      await ctx.page.evaluate(() => document.addEventListener("keydown", (e) => (window.defaultPrevented = e.defaultPrevented), { once: true }));
      await ctx.page.press("#positionInput", key);
      assert.deepEqual(await answers(), expected);
      assert.equal(await ctx.page.evaluate(() => window.defaultPrevented), true);
    });
  }

  test("Cancel answers null; closing again answers nothing more", async () => {
    await ask("position", { min: 1, max: 9, value: 4 });
    await ctx.page.click("#positionCancel");
    await ctx.page.evaluate(() => W.closePosition(true));
    assert.deepEqual(await answers(), [null]);
  });

  test("a second request takes the dialog over and only the newest is answered", async () => {
    await ask("position", { title: "First", min: 1, max: 5, value: 2 });
    await ask("position", { title: "Second", min: 1, max: 20, value: 12 });
    assert.equal(await ctx.page.textContent("#positionTitle"), "Second");
    await ctx.page.click("#positionApply");
    assert.deepEqual(await answers(), [12]);
  });
});

describe("confirmation dialog", () => {
  test("labels and style come from the caller; the buttons answer true and false", async () => {
    await ask("confirm", ["Delete satellites", "Delete 3 satellites?", { okLabel: "Delete", cancelLabel: "Keep" }]);
    assert.deepEqual(await dialogState("confirmModal"), { open: true, hidden: "false" });
    assert.deepEqual(
      await ctx.page.evaluate(() => ["confirmTitle", "confirmText", "confirmOk", "confirmCancel"].map((id) => document.getElementById(id).textContent)),
      ["Delete satellites", "Delete 3 satellites?", "Delete", "Keep"],
    );
    assert.equal(await ctx.page.getAttribute("#confirmOk", "class"), "btn danger");
    await ctx.page.click("#confirmOk");

    await ask("confirm", ["Apply", "Apply the feed?", { primary: true }]);
    assert.deepEqual(
      await ctx.page.evaluate(() => [document.getElementById("confirmOk").className, document.getElementById("confirmOk").textContent, document.getElementById("confirmCancel").textContent]),
      ["btn primary", "Confirm", "Cancel"],
    );
    await ctx.page.click("#confirmCancel");
    assert.deepEqual(await answers(), [true, false]);
    assert.deepEqual(await dialogState("confirmModal"), { open: false, hidden: "true" });
  });
});

describe("Escape", () => {
  test("closes whichever dialog is open without applying it", async () => {
    await ask("confirm", ["Start new session", "Close?", {}]);
    await ctx.page.keyboard.press("Escape");
    await ask("position", { min: 1, max: 9, value: 3 });
    await ctx.page.evaluate(() => document.activeElement.blur());
    await ctx.page.keyboard.press("Escape");
    assert.deepEqual(await answers(), [false, null]);
    assert.deepEqual([await dialogState("confirmModal"), await dialogState("positionModal")], [
      { open: false, hidden: "true" },
      { open: false, hidden: "true" },
    ]);
  });

  test("with no dialog open it leaves the page as it is", async () => {
    await ctx.page.evaluate(() => W.setView("about"));
    await ctx.page.keyboard.press("Escape");
    assert.equal(await ctx.page.evaluate(() => W.currentView()), "about");
    assert.deepEqual([await dialogState("confirmModal"), await dialogState("positionModal")], [
      { open: false, hidden: "true" },
      { open: false, hidden: "true" },
    ]);
  });
});
