// Undo and redo: steps recorded as changes restore exactly what whole-document snapshots would, and
// models that follow the changes equal models built afresh.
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
  "change a record's identity and its favourite group": () => {
    W.pushHistory("Identity");
    W.state.tv[2].node.setAttribute("service_id", "100");
    W.state.favChannels[2].node.setAttribute("fav", "1");
  },
  "move a record from TV to radio": () => {
    W.pushHistory("To radio");
    W.state.channelDoc.querySelector("dvbs_radio_list").appendChild(W.state.tv[3].node);
  },
  "move a favourite before the other records of its service": () => {
    W.pushHistory("Favourite first");
    const list = W.state.favDoc.querySelector("dvbs_video_list");
    list.insertBefore(list.lastElementChild, list.firstElementChild);
  },
  "renumber a group and rename a satellite": () => {
    W.pushHistory("Groups");
    W.state.favDoc.querySelectorAll("fav")[1].setAttribute("numble", "7");
    W.state.channelDoc.querySelector("sat").setAttribute("selected", "1");
  },
  "add a satellite": () => {
    W.pushHistory("Satellite");
    const sat = W.state.channelDoc.createElement("sat");
    sat.setAttribute("name", "Eutelsat");
    sat.appendChild(W.state.channelDoc.createElement("TP"));
    W.state.channelDoc.querySelector("satellite").appendChild(sat);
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
      const listed = (list) => list.map((m) => [m.type, m.index, m.name, m.key, m.fav, m.node.getAttribute("name")]);
      const byKey = (index) => [...index].map(([key, list]) => [key, list.map((m) => `${m.type}${m.index}`)]).sort();
      const models = () =>
        JSON.stringify([
          [W.state.tv, W.state.radio, W.state.favChannels].map(listed),
          byKey(W.state.mainModelsByKey),
          byKey(W.state.favModelsByKey),
          [...W.state.favMembershipIndex].sort(),
          W.state.satellites.map((s) => [s.name, s.selected, s.tps.length]),
          W.state.favGroups.map((g) => [g.name, g.number]),
        ]);
      // Models the update made, beside models built afresh.
      const followed = (where) => {
        W.rebuildModels();
        const updated = models();
        W.buildAllModels();
        if (models() !== updated) mismatches.push(`models ${where}`);
      };
      const mismatches = [];
      const labels = [];
      // Six actions at a time, each group undone and redone whole, within the eight steps kept.
      for (let start = 0; start < actions.length; start += 6) {
        const seen = [texts()];
        actions.slice(start, start + 6).forEach((action, i) => {
          action();
          followed(`after action ${start + i}`);
          seen.push(texts());
        });
        labels.push(...W.state.history.slice(-(seen.length - 1)).map((step) => step.label));
        for (let i = seen.length - 2; i >= 0; i--) {
          W.undoStep();
          followed(`after undo to ${start + i}`);
          if (texts() !== seen[i]) mismatches.push(`undo to ${start + i}`);
        }
        for (let i = 1; i < seen.length; i++) {
          W.redoStep();
          followed(`after redo to ${start + i}`);
          if (texts() !== seen[i]) mismatches.push(`redo to ${start + i}`);
        }
      }
      return { mismatches, labels, stacks: [W.state.history.length, W.state.future.length] };
    }, sources);
    assert.deepEqual(outcome.mismatches, []);
    assert.deepEqual(outcome.labels, ["Rename", "Rename twice", "Move", "Sort", "Text", "Identity", "To radio", "Favourite first", "Groups", "Satellite", "Both", "Create favorites list", "Name group"]);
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
      W.adoptOpenedList({ favDoc: W.parseXml("<LIST/>", "fav_list.xml"), name: "fav_list.xml", mode: "receiver-bitmask" });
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
