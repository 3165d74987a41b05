// Validation: the errors that block writing and the warnings that do not, with their texts and order.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { ASTRA, channelXml, favXml, groupsXml, listXml } from "../support/xml_lists.mjs";
import { openDiagnosticsPage, passContainerChecks, setContainerCheck } from "./diagnostics_fixture.mjs";
import { loadLists } from "./workspace_fixture.mjs";

// Every test loads its lists, which empties the workspace; a test may make an export check fail.
const ctx = useServiceAndBrowser({
  openPage: (context, url) => openDiagnosticsPage(context, url, { passChecks: true }),
  resetPage: passContainerChecks,
});

// Validation with its messages worded as the page words them.
const validate = (options) =>
  ctx.page.evaluate((options) => {
    const { ok, errors, warnings } = W.validateDocuments(W.formatSteps().checkContainer, options);
    return { ok, errors: errors.map(W.validationText), warnings: warnings.map(W.validationText) };
  }, options);

describe("errors and warnings", () => {
  test("a faulty pair gives every message once, in order", async () => {
    await loadLists(ctx.page, {
      channel: listXml({
        satellites:
          `<sat name="Bad" angle="99X"/>` +
          `<sat angle="bogus"/>` +
          `<sat name="Astra" angle="19.2E"><TP freq="0" symbolrate="22000" polar="H"/><TP freq="11362" symbolrate="22000" polar="H"/></sat>` +
          `<sat angle="13.0E"><TP symbolrate="27500"/></sat>`,
        tv: [
          channelXml({ name: "Lost", freq: "12000" }),
          channelXml({ name: "Lost", freq: "12000" }),
          channelXml({ name: " ", service_id: "5" }),
          channelXml({ name: "", service_id: "5" }),
          `<channel service_id="12" angel="19.2E" freq="1" symbolrate="22000" polar="H"/>`,
        ],
        radio: null,
      }),
      fav: favXml({ groups: null, tv: null }),
    });
    assert.deepEqual(await validate({ requirePair: true }), {
      ok: false,
      errors: [
        "Radio service section is missing.",
        "Favorites group section is missing.",
        "Favorites TV section is missing.",
        "Satellite “Bad” has an invalid orbital position.",
        "Satellite “Unnamed” has an invalid orbital position.",
        "Invalid transponder under Astra: 0 / 22000.",
        "Invalid transponder under satellite: 0 / 27500.",
        "Channel “Lost” is not connected to a transponder.",
        "Channel “Service 12” is not connected to a transponder.",
      ],
      warnings: ["Service 5 has an empty name.", "Service 12 has an empty name."],
    });
  });

  test("a validation after edits looks again at what the edits touched, transponders included", async () => {
    await loadLists(ctx.page, {
      channel: listXml({ satellites: ASTRA, tv: [channelXml({ name: "One", service_id: "1" }), channelXml({ name: "Two", service_id: "2" })] }),
      fav: favXml(),
    });
    const steps = await ctx.page.evaluate(() => {
      const errorsAfter = (edit) => {
        edit();
        W.rebuildModels();
        return W.validateDocuments(W.formatSteps().checkContainer).errors.map(W.validationText);
      };
      const tp = () => W.state.channelDoc.querySelector("sat > TP");
      const freq = tp().getAttribute("freq");
      return [
        errorsAfter(() => {}),
        errorsAfter(() => W.state.tv[1].node.setAttribute("freq", "10000")),
        errorsAfter(() => W.state.tv[1].node.setAttribute("freq", freq)),
        errorsAfter(() => tp().setAttribute("freq", "10001")),
        errorsAfter(() => tp().setAttribute("freq", freq)),
      ];
    });
    assert.deepEqual(steps, [
      [],
      ["Channel “Two” is not connected to a transponder."],
      [],
      ["Channel “One” is not connected to a transponder.", "Channel “Two” is not connected to a transponder."],
      [],
    ]);
  });

  test("missing lists and sections", async () => {
    const cases = [
      ["no main list", { channel: null }, {}, ["The channel-list workspace is missing."], []],
      [
        "an empty main list",
        { channel: `<LIST/>` },
        {},
        ["Satellite section is missing.", "TV service section is missing.", "Radio service section is missing.", "No satellites are available for export."],
        ["No channels were found."],
      ],
      ["a pair demanded without favourites", { channel: listXml({ satellites: ASTRA, tv: [channelXml({})] }) }, { requirePair: true }, ["Favorites XML is required for pair export."], []],
      ["embedded favourites need no file", { channel: listXml({ satellites: ASTRA, tv: [channelXml({})] }), format: "chl-json-stream" }, { requirePair: true }, [], []],
      ["an NSVC project without its session", { channel: listXml({ satellites: ASTRA, tv: [channelXml({})] }), format: "nsvc-sqlite", meta: {} }, {}, ["The NSVC editing session expired; reopen the original NSVC file."], []],
    ];
    for (const [name, project, options, errors, warnings] of cases) {
      await loadLists(ctx.page, project);
      assert.deepEqual(await validate(options), { ok: errors.length === 0, errors, warnings }, name);
    }
  });

  test("a value the writer cannot read back is reported by the generated-XML check", async () => {
    await loadLists(ctx.page, { channel: listXml({ satellites: ASTRA, tv: [channelXml({})] }), fav: favXml({ groups: groupsXml(["News"]) }) });
    const results = await ctx.page.evaluate(() => {
      const first = W.validateDocuments(W.formatSteps().checkContainer);
      W.state.favDoc.querySelector("fav").setAttribute("favName", "News\u0002");
      const second = W.validateDocuments(W.formatSteps().checkContainer);
      W.state.channelDoc.querySelector("channel").setAttribute("name", "\uFFFF");
      return [first, second, W.validateDocuments(W.formatSteps().checkContainer)];
    });
    assert.deepEqual(
      results.map((r) => r.errors.map((e) => e.params.message)),
      [[], ["Generated favorites XML is not valid XML."], ["Generated channel XML is not valid XML."]],
    );
  });

  test("a converted format's export check fails last, with its own message", async () => {
    await loadLists(ctx.page, { channel: listXml({ satellites: `<sat name="Bad" angle="x"/>`, tv: [] }), format: "chl-json-stream" });
    await setContainerCheck(ctx.page, "chl-json-stream", "CHL/BIN export produced no records.");
    assert.deepEqual(await validate(), {
      ok: false,
      errors: ["Satellite “Bad” has an invalid orbital position.", "CHL/BIN export produced no records."],
      warnings: ["No channels were found."],
    });
  });

  test("an NSVC placeholder transponder of the receiver is not an error", async () => {
    await loadLists(ctx.page, {
      channel: listXml({
        satellites: `<sat name="Astra" angle="19.2E"><TP freq="0" symbolrate="0" polar="H"/><TP freq="0" symbolrate="27500" polar="H"/><TP freq="00000" symbolrate="27500" polar="H"/><TP freq="11362" symbolrate="22000" polar="H"/></sat>`,
        tv: [channelXml({})],
      }),
      format: "nsvc-sqlite",
      meta: { token: "t" },
    });
    const errors = await ctx.page.evaluate(() => {
      const [placeholder, edited] = W.state.channelDoc.querySelectorAll("TP");
      W.setRaw(placeholder, { id: 1, frequency: 0, symbol_rate: 0 });
      W.setRaw(edited, { id: 2, frequency: 11000, symbol_rate: 27500 });
      return W.validateDocuments(W.formatSteps().checkContainer).errors.map(W.validationText);
    });
    assert.deepEqual(errors, ["Invalid transponder under Astra: 0 / 27500.", "Invalid transponder under Astra: 00000 / 27500."]);
  });
});

describe("group counts", () => {
  const many = (n) => groupsXml(Array.from({ length: n }, (_, i) => `G${i + 1}`));
  const older = (n, shown) => `${n} favorite groups will be exported. Some older receivers may display only the first ${shown}, but Orvanta will not block the export.`;
  // [project format, groups, errors, warnings]
  const cases = [
    ["velmora-xml", 30, [], []],
    ["velmora-xml", 31, [], [older(31, 30)]],
    ["velmora-xml", 53, [], [older(53, 30)]],
    ["velmora-xml", 54, ["This export container cannot safely represent more than 53 favorite groups."], []],
    ["nsvc-sqlite", 32, [], []],
    ["nsvc-sqlite", 33, ["NSVC cannot safely represent more than 32 favorite groups."], []],
  ];
  for (const [format, count, errors, warnings] of cases) {
    test(`${count} groups in ${format}`, async () => {
      await loadLists(ctx.page, {
        channel: listXml({ satellites: ASTRA, tv: [channelXml({})] }),
        fav: favXml({ groups: many(count) }),
        format,
        meta: { token: "t" },
      });
      assert.deepEqual(await validate(), { ok: errors.length === 0, errors, warnings });
    });
  }
});
