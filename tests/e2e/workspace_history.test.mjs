// Undo and redo: steps recorded as changes restore exactly what whole-document snapshots would.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { favListXml, loadLists, mainListXml, openWorkspacePage } from "./workspace_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openWorkspacePage });

// Actions as the views make them, each one step; every kind of change a step can hold appears once.
const ACTIONS = {
  rename: () => {
    W.pushHistory("Rename");
    W.state.tv[0].node.setAttribute("name", "Renamed");
  },
  "rename twice and drop an attribute": () => {
    W.pushHistory("Rename twice");
    const node = W.state.tv[1].node;
    node.setAttribute("name", "First");
    node.setAttribute("name", "Second");
    node.setAttribute("lcn", "12");
  },
  "move, remove and insert records": () => {
    W.pushHistory("Move");
    const list = W.state.channelDoc.querySelector("dvbs_video_list");
    list.appendChild(list.firstElementChild);
    list.children[1].remove();
    const added = W.state.channelDoc.createElement("channel");
    added.setAttribute("name", "Added");
    list.insertBefore(added, list.firstElementChild);
  },
  "reverse a list at once": () => {
    W.pushHistory("Sort");
    const list = W.state.channelDoc.querySelector("dvbs_radio_list");
    list.replaceChildren(...Array.from(list.children).reverse());
  },
  "edit whitespace text": () => {
    W.pushHistory("Text");
    const text = Array.from(W.state.channelDoc.documentElement.childNodes).find((n) => n.nodeType === 3);
    text.data = "\n\n";
  },
  "edit both documents": () => {
    W.pushHistory("Both");
    W.state.favDoc.querySelector("fav").setAttribute("favName", "Headlines");
    W.state.channelDoc.querySelector("sat").setAttribute("name", "Astra 1");
  },
  "replace the favourites list": () => {
    W.pushHistory("Create favorites list");
    W.createFavoritesList(W.favDocTemplate());
    W.state.favDoc.querySelector("fav_group").appendChild(W.state.favDoc.createElement("fav"));
  },
  "edit the new favourites list": () => {
    W.pushHistory("Name group");
    W.state.favDoc.querySelector("fav").setAttribute("favName", "FAV01");
  },
};

describe("undo and redo", () => {
  test("every step played backwards and forwards gives the documents a snapshot would", async () => {
    await loadLists(ctx.page, { channel: mainListXml({ tv: 4 }), fav: favListXml() });
    const sources = Object.values(ACTIONS).map(String);
    const outcome = await ctx.page.evaluate((sources) => {
      const actions = sources.map((source) => new Function(`return (${source})`)());
      const texts = () => [W.serialize(W.state.channelDoc), W.state.favDoc ? W.serialize(W.state.favDoc) : null].join("\n---\n");
      const models = () => JSON.stringify([W.state.tv, W.state.radio, W.state.favChannels].map((list) => list.map((m) => [m.name, m.key, m.fav])));
      const W8 = W.state.maxHistory;
      W.state.maxHistory = 20;
      const seen = [texts()];
      for (const action of actions) {
        action();
        W.rebuildModels();
        seen.push(texts());
      }
      const labels = W.state.history.map((step) => step.label);
      const mismatches = [];
      for (let i = seen.length - 2; i >= 0; i--) {
        W.undoStep();
        const shown = models();
        W.rebuildModels();
        if (texts() !== seen[i]) mismatches.push(`undo to ${i}`);
        if (models() !== shown) mismatches.push(`models after undo to ${i}`);
      }
      for (let i = 1; i < seen.length; i++) {
        W.redoStep();
        if (texts() !== seen[i]) mismatches.push(`redo to ${i}`);
      }
      W.state.maxHistory = W8;
      return { mismatches, labels, stacks: [W.state.history.length, W.state.future.length] };
    }, sources);
    assert.deepEqual(outcome.mismatches, []);
    assert.deepEqual(outcome.labels, ["Rename", "Rename twice", "Move", "Sort", "Text", "Both", "Create favorites list", "Name group"]);
    assert.deepEqual(outcome.stacks, [8, 0]);
  });

  test("a change made outside any step belongs to the step below it", async () => {
    await loadLists(ctx.page);
    const result = await ctx.page.evaluate(() => {
      const names = () => W.state.tv.map((m) => m.name).join(",");
      W.pushHistory("Rename");
      W.state.tv[0].node.setAttribute("name", "Renamed");
      W.pushHistory("Other");
      W.state.tv[2].node.setAttribute("name", "Other");
      W.undoStep();
      W.state.tv[1].node.setAttribute("name", "Unrecorded");
      const step = W.undoStep();
      const undone = names();
      W.redoStep();
      return [step.label, undone, names(), W.state.history.length, W.state.future.map((s) => s.label)];
    });
    assert.deepEqual(result, ["Rename", "TV 1,TV 2,TV 3", "Renamed,Unrecorded,TV 3", 1, ["Other"]]);
  });

  test("a step that changes nothing is not kept, and leaves redo as it was", async () => {
    await loadLists(ctx.page);
    const result = await ctx.page.evaluate(() => {
      W.pushHistory("Rename");
      W.state.tv[0].node.setAttribute("name", "Renamed");
      W.undoStep();
      const kept = W.recordStep("Nothing", () => 7);
      const changed = W.recordStep("Something", () => W.state.tv[1].node.setAttribute("name", "Other"));
      return [kept, changed, W.state.history.map((s) => s.label), W.state.future.length];
    });
    assert.deepEqual(result, [7, undefined, ["Something"], 0]);
  });

  const depthCases = [
    ["velmora-xml", 9, 8],
    ["chl-json-stream", 5, 3],
    ["nsvc-sqlite", 5, 3],
  ];
  for (const [format, edits, kept] of depthCases) {
    test(`${format}: ${edits} edits keep the newest ${kept}`, async () => {
      await loadLists(ctx.page, { channel: mainListXml(), format, meta: {} });
      const labels = await ctx.page.evaluate((edits) => {
        for (let i = 1; i <= edits; i++) {
          W.pushHistory(`Edit ${i}`);
          W.state.tv[0].node.setAttribute("name", `Edit ${i}`);
        }
        W.undoStep();
        return W.state.history.map((s) => s.label).concat(W.state.tv[0].name);
      }, edits);
      assert.deepEqual(labels, [...Array.from({ length: kept - 1 }, (_, i) => `Edit ${edits - kept + 1 + i}`), `Edit ${edits - 1}`]);
    });
  }

  test("nothing is recorded without a main list, and a reset empties both stacks", async () => {
    const result = await ctx.page.evaluate(() => {
      W.resetWorkspace({ silent: true });
      W.openFavoritesList(W.parseXml("<LIST/>", "fav_list.xml"), "fav_list.xml", "receiver-bitmask");
      W.pushHistory("Edit");
      const without = W.state.history.length;
      W.loadLists({ channel: "<LIST><satellite/></LIST>", format: "nsvc-sqlite", meta: {} });
      W.pushHistory("Edit");
      W.resetWorkspace({ silent: true });
      return [without, W.state.maxHistory, W.state.history.length, W.state.future.length];
    });
    assert.deepEqual(result, [0, 8, 0, 0]);
  });
});
