// Comparing the open list with a list of another format chosen in the open dialog, ordering the open
// list like it in one undo step, and the saved file compared again.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceWithDialogs } from "./harness.mjs";
import { resetToStart } from "./page_reset.mjs";
import { ASTRA, channelXml, favXml, groupsXml, listXml } from "../support/xml_lists.mjs";
import { channel, compact } from "./chl_fixture.mjs";
import { openWorkspacePage } from "./workspace_fixture.mjs";

const ctx = useServiceWithDialogs({ openPage: openWorkspacePage, resetPage: resetToStart });
const { dialogs } = ctx;

const tp = (index, freq) => ({ Type: "tp", Index: index, SatIndex: 0, Freq: freq, SR: 22000, Pol: "H", FEC: "3/4", msIsid: 0, msTp: 0, plsNumber: 0 });

// A CHL/BIN list on Astra: channels [name, transponder index, SID] in its order.
function chlList(channels, groups = []) {
  return Buffer.from(
    compact([
      { Type: "index", Ver: 2, Sat: 1, TP: 2, FAV: groups.length, ChTV: channels.length, CHRadio: 0 },
      { Type: "sat", Index: 0, Name: "Astra", Angle: 192, Band: "KU" },
      tp(0, 11362),
      tp(1, 11494),
      ...groups.map(([name, members], i) => ({ Type: "fav", Index: i, Name: name, TVChs: members, RadioChs: [] })),
      ...channels.map(([name, tpIndex, sid], i) => channel(name, i, tpIndex, sid)),
    ]).join("\n"),
  );
}

// An XML list on Astra: channels [name, frequency, SID] in its order.
const xmlList = (channels) =>
  listXml({ satellites: ASTRA, tv: channels.map(([name, freq, sid]) => channelXml({ name, freq: String(freq), service_id: String(sid) })) });

const REFERENCE = chlList([
  ["Delta", 0, 104],
  ["Alpha", 0, 101],
  ["Beta Renamed", 1, 102],
  ["Ghost", 1, 999],
]);

const tvNames = () => ctx.page.evaluate(() => Array.from(W.state.channelDoc.querySelectorAll("dvbs_video_list > channel"), (node) => node.getAttribute("name")));

async function compareWithReference() {
  dialogs.write("ref.bin", REFERENCE);
  dialogs.answer("ref.bin");
  await ctx.page.click("#compareWithBtn");
  await ctx.page.waitForFunction(() => document.getElementById("statusText").textContent === "Compared with ref.bin");
}

describe("compare and order like another list", () => {
  test("counts and rows of a comparison with a CHL/BIN list", async () => {
    await ctx.page.evaluate((channel) => {
      W.loadLists({ channel });
      W.setView("compare", true);
    }, xmlList([["Alpha", 11362, 101], ["Beta", 11494, 102], ["Gamma", 11362, 103], ["Delta", 11362, 104]]));
    await compareWithReference();
    const cards = await ctx.page.$$eval("#compareSummary .diagnostic-card-value", (values) => values.map((v) => v.textContent));
    assert.equal(cards[0], "1 / 1 / 2", "Gamma only here, Ghost only there, Beta renamed and Delta moved");
    const rows = await ctx.page.$$eval("#compareList .compare-row", (rows) => rows.map((row) => row.className.replace("compare-row ", "")));
    assert.deepEqual(rows, ["onlyA", "onlyB", "changed", "changed"]);
    await ctx.page.selectOption("#compareStatus", "onlyB");
    assert.match(await ctx.page.textContent("#compareList"), /Ghost/);
  });

  test("others after the matched ones, then others in place with names: each one undo step", async () => {
    await ctx.page.evaluate((channel) => {
      W.loadLists({ channel });
      W.setView("compare", true);
    }, xmlList([["Alpha", 11362, 101], ["Gamma", 11362, 103], ["Beta", 11494, 102], ["Delta", 11362, 104]]));
    await compareWithReference();
    await ctx.page.click("#orderLikeBtn");
    assert.deepEqual(await tvNames(), ["Delta", "Alpha", "Beta", "Gamma"]);
    assert.match(await ctx.page.textContent("#toast"), /3 matched, .* 1 without a match here, 1 of the other list not here/);
    await ctx.page.evaluate(() => W.undo());
    assert.deepEqual(await tvNames(), ["Alpha", "Gamma", "Beta", "Delta"]);

    await ctx.page.selectOption("#orderOthers", "keep");
    await ctx.page.check("#orderNames");
    await ctx.page.click("#orderLikeBtn");
    assert.deepEqual(await tvNames(), ["Delta", "Gamma", "Alpha", "Beta Renamed"]);
    const cards = await ctx.page.$$eval("#compareSummary .diagnostic-card-value", (values) => values.map((v) => v.textContent));
    assert.equal(cards[0], "1 / 1 / 0", "the comparison drawn again shows nothing moved or renamed");
    await ctx.page.evaluate(() => W.undo());
    assert.deepEqual(await tvNames(), ["Alpha", "Gamma", "Beta", "Delta"]);
  });

  test("favourite groups follow the other list where both have the group", async () => {
    const favorites = favXml({
      groups: groupsXml(["News", "Sport"]),
      tv: [channelXml({ name: "Alpha", service_id: "101", fav: "1" }), channelXml({ name: "Alpha", service_id: "101", fav: "2" })],
    });
    await ctx.page.evaluate(
      ({ channel, fav }) => {
        W.loadLists({ channel, fav });
        W.setView("compare", true);
      },
      { channel: listXml({ satellites: ASTRA, groups: groupsXml(["News", "Sport"]), tv: [channelXml({ name: "Alpha", service_id: "101", fav: "3" }), channelXml({ name: "Delta", service_id: "104" })] }), fav: favorites },
    );
    dialogs.write("groups.bin", chlList([["Delta", 0, 104], ["Alpha", 0, 101]], [["News", ["0-104"]]]));
    dialogs.answer("groups.bin");
    await ctx.page.click("#compareWithBtn");
    await ctx.page.waitForFunction(() => document.getElementById("statusText").textContent === "Compared with groups.bin");
    await ctx.page.check("#orderGroups");
    await ctx.page.click("#orderLikeBtn");
    const members = () =>
      ctx.page.evaluate(() => Array.from(W.state.favDoc.querySelectorAll("dvbs_video_list > channel"), (n) => `${n.getAttribute("fav")}:${n.getAttribute("name")}`).sort());
    assert.deepEqual(await members(), ["1:Delta", "2:Alpha"], "Alpha leaves News, which the other list has without it; Sport, which it lacks, keeps Alpha");
    await ctx.page.evaluate(() => W.undo());
    assert.deepEqual(await members(), ["1:Alpha", "2:Alpha"]);
  });

  test("the saved file compared with the reference has its order", async () => {
    await ctx.page.evaluate((channel) => W.loadLists({ channel }), xmlList([["Alpha", 11362, 101], ["Beta", 11494, 102], ["Delta", 11362, 104]]));
    await ctx.page.evaluate(() => W.setView("compare", true));
    await compareWithReference();
    await ctx.page.click("#orderLikeBtn");
    dialogs.answer("saved.xml");
    await ctx.page.click("#saveBtn");
    await ctx.page.waitForFunction(() => /saved/i.test(document.getElementById("statusText").textContent));
    const moved = await ctx.page.evaluate(
      async ([saved, reference]) => {
        const a = await W.readReferenceList(new File([saved], "saved.xml"));
        const b = await W.readReferenceList(new File([new Uint8Array(reference)], "ref.bin"));
        return W.compareLists(a.snapshot, b.snapshot).channels.changed.filter((pair) => pair.fields.includes("order")).length;
      },
      [dialogs.read("saved.xml").toString("utf8"), Array.from(REFERENCE)],
    );
    assert.equal(moved, 0);
  });
});

test("the open list's data follows every edit, as the documents hold it", async () => {
  const main = listXml({
    satellites: ASTRA,
    groups: groupsXml(["News", "Kids"]),
    tv: [channelXml({ name: "One", service_id: "1", fav: "1" }), channelXml({ name: "Two", service_id: "2" }), channelXml({ name: "Three", service_id: "3" })],
  });
  const fav = favXml({ groups: groupsXml(["News", "Kids"]), tv: [channelXml({ name: "One", service_id: "1", fav: "1" })] });
  const mismatches = await ctx.page.evaluate(
    ({ main, fav }) => {
      W.loadLists({ channel: main, fav });
      const plain = (snapshot) => JSON.stringify(snapshot.channels.map(({ node, ...entry }) => entry));
      const edits = [
        ["nothing", () => {}],
        ["a channel renamed", () => W.state.tv[1].node.setAttribute("name", "Two renamed")],
        ["a channel locked", () => W.state.tv[2].node.setAttribute("locked", "1")],
        ["a mask changed", () => W.state.tv[1].node.setAttribute("fav", "3")],
        ["a group renamed", () => W.state.channelDoc.querySelector("fav_group > fav").setAttribute("favName", "Headlines")],
        [
          "a favourite added",
          () => {
            const record = W.state.favDoc.importNode(W.state.tv[2].node, true);
            record.setAttribute("fav", "2");
            W.state.favDoc.querySelector("dvbs_video_list").append(record);
          },
        ],
        ["a favourite group renamed", () => W.state.favDoc.querySelector("fav_group > fav").setAttribute("favName", "Headlines")],
        ["a channel removed", () => W.state.tv[0].node.remove()],
      ];
      const found = [];
      for (const [name, edit] of edits) {
        edit();
        W.rebuildModels();
        // Each twice: the second answer comes from what the first kept.
        for (let i = 0; i < 2; i++) {
          if (plain(W.openListSnapshot({ fromMasks: true })) !== plain(W.listSnapshot({ channelDoc: W.state.channelDoc }))) found.push(name + ": masks");
          if (plain(W.openListSnapshot()) !== plain(W.listSnapshot({ channelDoc: W.state.channelDoc, favDoc: W.state.favDoc }))) found.push(name + ": favourites");
        }
      }
      return found;
    },
    { main, fav },
  );
  assert.deepEqual(mismatches, []);
});
