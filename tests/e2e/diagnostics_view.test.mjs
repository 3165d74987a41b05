// The Diagnostics view in the page: its cards and list, the two buttons, the overview's button and the toasts.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { ASTRA, channelXml, favXml, groupsXml, listXml } from "../support/xml_lists.mjs";
import { faultyPair, openDiagnosticsPage, toastText } from "./diagnostics_fixture.mjs";
import { loadLists } from "./workspace_fixture.mjs";

const ctx = useServiceAndBrowser({
  openPage: (context, url) => openDiagnosticsPage(context, url, { fakeClock: true }),
  resetPage: resetToStart,
});

const drawn = () =>
  ctx.page.evaluate(() => ({
    cards: Array.from(document.querySelectorAll("#diagnosticSummary .diagnostic-card"), (card) => [
      card.querySelector(".diagnostic-card-caption").textContent,
      card.querySelector(".diagnostic-card-value").textContent,
      card.classList[1],
    ]),
    lines: Array.from(document.querySelectorAll("#diagnosticList .diagnostic-item"), (line) =>
      [".diagnostic-severity", ".diagnostic-title", ".diagnostic-detail", ".diagnostic-code"].map((s) => line.querySelector(s).textContent),
    ),
    validation: document.getElementById("validationState").textContent,
    status: document.getElementById("statusText").textContent,
  }));

describe("drawing", () => {
  test("opening the view analyses the list and draws four cards and one line per finding", async () => {
    await loadLists(ctx.page, faultyPair());
    await ctx.page.click('.tab[data-view="diagnostics"]');
    const shown = await drawn();
    assert.deepEqual(shown.cards, [
      ["File & favorites", "CHECK", "bad"],
      ["Confirmed repeats", "1", "warning"],
      ["Multi-group channels", "1", "neutral"],
      ["Total findings", "11", "warning"],
    ]);
    assert.equal(shown.lines.length, 12);
    assert.deepEqual(shown.lines[0], ["Error", "Structure validation error", "Channel “Nowhere” is not connected to a transponder.", "Structure"]);
    assert.deepEqual(shown.lines[8].slice(0, 2), ["Good", "Receiver bitmask multi-group memberships"]);
    assert.equal(shown.validation, "Structure errors detected");
    assert.equal(shown.status, "Diagnostics: 11 finding(s)");
    assert.equal(await toastText(ctx.page), "Diagnostics completed");
    const toolbar = await ctx.page.evaluate(() =>
      ["runDiagnosticsBtn", "repairDiagnosticsBtn", "diagnosticsExportBtn"].map((id) => {
        const button = document.getElementById(id);
        return [button.textContent, button.classList.contains("primary"), button.disabled];
      }),
    );
    assert.deepEqual(toolbar, [
      ["Run analysis", false, false],
      ["Repair Automatically", true, false],
      ["Export validated pair", false, false],
    ]);
  });

  test("the validation line and cards follow the worst finding", async () => {
    const clean = listXml({ satellites: ASTRA, tv: [channelXml({ name: "One" })] });
    const cases = [
      ["warnings only", { channel: listXml({ satellites: ASTRA, tv: [channelXml({ name: "" })] }), fav: favXml() }, "File valid · review warnings", ["VALID", "good"], ["2", "warning"]],
      ["nothing found", { channel: clean, fav: favXml() }, "File validated", ["VALID", "good"], ["0", "neutral"]],
      ["good findings only", { channel: clean }, "File validated", ["VALID", "good"], ["0", "neutral"]],
    ];
    for (const [name, project, validation, fileCard, totalCard] of cases) {
      await loadLists(ctx.page, project);
      await ctx.page.evaluate(() => document.getElementById("overviewAnalyzeBtn").click());
      const shown = await drawn();
      assert.equal(shown.validation, validation, name);
      assert.deepEqual(shown.cards[0].slice(1), fileCard, name);
      assert.deepEqual(shown.cards[3].slice(1), totalCard, name);
      assert.equal(await ctx.page.evaluate(() => W.currentView()), "diagnostics");
    }
  });

  test("edits leave the last result on screen until Run analysis", async () => {
    await loadLists(ctx.page, faultyPair());
    await ctx.page.click("#overviewAnalyzeBtn");
    await ctx.page.evaluate(() => {
      W.state.tv[3].node.remove();
      W.rebuildModels();
    });
    assert.equal((await drawn()).cards[3][1], "11");
    await ctx.page.click("#runDiagnosticsBtn");
    assert.equal((await drawn()).cards[3][1], "9");
  });

  test("a long list draws only the findings in view, and scrolling brings the last ones", async () => {
    const lost = Array.from({ length: 3000 }, (_, i) => channelXml({ name: `Lost ${i}`, service_id: String(i), freq: "1" }));
    await loadLists(ctx.page, { channel: listXml({ satellites: ASTRA, tv: lost }) });
    await ctx.page.click("#overviewAnalyzeBtn");
    const rows = () => ctx.page.evaluate(() => Array.from(document.querySelectorAll("#diagnosticList .diagnostic-item .diagnostic-detail"), (d) => d.textContent));
    const [firstFinding, lastFinding] = await ctx.page.evaluate(() => [0, -1].map((i) => W.findingText(W.state.diagnostics.issues.at(i)).detail));
    const first = await rows();
    assert.ok(first.length > 5 && first.length < 60, `${first.length} rows drawn`);
    assert.equal(first[0], firstFinding);
    await ctx.page.evaluate(() => {
      const scroller = document.getElementById("diagnosticScroller");
      scroller.scrollTop = scroller.scrollHeight;
      scroller.dispatchEvent(new Event("scroll"));
    });
    const last = await rows();
    assert.ok(last.length < 60);
    assert.equal(last.at(-1), lastFinding);
  });

  test("in a tall window a long result after a short one draws every row in view", async () => {
    await ctx.page.setViewportSize({ width: 1920, height: 1440 });
    await loadLists(ctx.page, { channel: listXml({ satellites: ASTRA, tv: [channelXml({ name: "One" })] }) });
    await ctx.page.click("#overviewAnalyzeBtn");
    const lost = Array.from({ length: 80 }, (_, i) => channelXml({ name: `Lost ${i}`, service_id: String(i), freq: "1" }));
    await loadLists(ctx.page, { channel: listXml({ satellites: ASTRA, tv: lost }) });
    await ctx.page.click("#overviewAnalyzeBtn");
    const { drawnBottom, shownBottom } = await ctx.page.evaluate(() => ({
      drawnBottom: document.querySelector("#diagnosticList .diagnostic-item:last-child").getBoundingClientRect().bottom,
      shownBottom: Math.min(document.getElementById("diagnosticScroller").getBoundingClientRect().bottom, innerHeight),
    }));
    assert.ok(drawnBottom >= shownBottom, `rows drawn down to ${drawnBottom}, the list shown down to ${shownBottom}`);
  });

  test("finding texts are drawn as text, not markup", async () => {
    await loadLists(ctx.page, { channel: listXml({ satellites: ASTRA, tv: [channelXml({ name: "&lt;b&gt;Bold&lt;/b&gt;", freq: "1" })] }) });
    await ctx.page.click("#overviewAnalyzeBtn");
    const shown = await drawn();
    assert.ok(shown.lines.some((line) => line[2] === "<b>Bold</b>"));
    assert.equal(await ctx.page.evaluate(() => document.querySelectorAll("#diagnosticList b").length), 0);
  });
});

describe("Repair Automatically", () => {
  test("corrections, then what is left for review, then nothing to do", async () => {
    const broken = listXml({
      satellites: `<sat name="" angle="19.2E"><TP freq="11362" symbolrate="22000" polar="h"/></sat>`,
      tv: [channelXml({ name: "Zero", freq: "0" }), channelXml({ name: "One" })],
    });
    await loadLists(ctx.page, { channel: broken, fav: favXml({ groups: groupsXml(["News"]), tv: [channelXml({ name: "One", fav: "1" })] }) });
    await ctx.page.click('.tab[data-view="diagnostics"]');

    await ctx.page.click("#repairDiagnosticsBtn");
    assert.equal(await toastText(ctx.page), "2 recoverable issues repaired automatically");
    assert.equal(await ctx.page.evaluate(() => [W.state.dirty, document.getElementById("statusText").textContent].join(" | ")), "true | Diagnostics: 2 finding(s)");
    await ctx.page.clock.runFor(5100);
    assert.equal(await toastText(ctx.page), "2 recoverable issues repaired automatically");
    await ctx.page.clock.runFor(200);
    assert.equal(await toastText(ctx.page), null);

    await ctx.page.click("#repairDiagnosticsBtn");
    assert.equal(await toastText(ctx.page), "1 item(s) need review; safe export will preserve or skip unsupported references.");
    await ctx.page.clock.runFor(5900);
    assert.notEqual(await toastText(ctx.page), null);

    // A new list starts on the overview, as after "New Session".
    await loadLists(ctx.page, { channel: listXml({ satellites: ASTRA, tv: [channelXml({ name: "One" })] }) });
    await ctx.page.click('.tab[data-view="diagnostics"]');
    await ctx.page.click("#repairDiagnosticsBtn");
    assert.equal(await toastText(ctx.page), "No automatic corrections were needed.");
  });

  test("a single correction is named in the singular", async () => {
    await loadLists(ctx.page, { channel: listXml({ satellites: `<sat name="" angle="19.2E"/>`, tv: [] }) });
    await ctx.page.click('.tab[data-view="diagnostics"]');
    await ctx.page.click("#repairDiagnosticsBtn");
    assert.equal(await toastText(ctx.page), "1 recoverable issue repaired automatically");
    assert.equal(await ctx.page.evaluate(() => W.state.satellites[0].name), "Satellite 1");
    // One undo step takes the repair back; a repair with nothing to do records none.
    assert.deepEqual(await ctx.page.evaluate(() => W.state.history.map((step) => W.said(step.label))), ["Repair Automatically"]);
    await ctx.page.click("#repairDiagnosticsBtn");
    assert.equal(await ctx.page.evaluate(() => W.state.history.length), 1);
    await ctx.page.click("#undoBtn");
    assert.equal(await ctx.page.evaluate(() => W.state.satellites[0].name), "");
  });
});
