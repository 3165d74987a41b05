import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { state } from "../../web/app/workspace/state.js";
import { selectWithPointer } from "../../web/app/workspace/selection.js";

// Rows are plain letters; `visible` is the list in displayed order (a filter may hide some rows).
function run(clicks, { visible = ["a", "b", "c", "d", "e"], start = [], anchor = null } = {}) {
  const set = new Set(start);
  state.selectedChannelNodes = set;
  state.channelAnchor = anchor;
  for (const [node, keys = ""] of clicks) {
    const event = { shiftKey: keys.includes("shift"), ctrlKey: keys.includes("ctrl"), metaKey: keys.includes("meta") };
    selectWithPointer("channel", node, visible, event);
  }
  return { selected: [...set].sort().join(""), anchor: state.channelAnchor };
}

describe("selection with the mouse", () => {
  const cases = [
    ["a plain click selects the row alone and anchors it", [["c"]], { start: ["a", "b"] }, "c", "c"],
    ["Ctrl adds a row and moves the anchor", [["b"], ["d", "ctrl"]], {}, "bd", "d"],
    ["Ctrl on a selected row takes it out and still anchors it", [["b"], ["d", "ctrl"], ["b", "ctrl"]], {}, "d", "b"],
    ["the command key counts as Ctrl", [["b"], ["d", "meta"]], {}, "bd", "d"],
    ["Shift selects the range from the anchor and keeps the anchor", [["b"], ["d", "shift"]], { start: ["e"] }, "bcd", "b"],
    ["a range upwards is the same range", [["d"], ["b", "shift"]], {}, "bcd", "d"],
    ["Shift again replaces the range, measured from the same anchor", [["c"], ["e", "shift"], ["a", "shift"]], {}, "abc", "c"],
    ["Ctrl+Shift adds the range to what is selected", [["a"], ["c", "ctrl"], ["e", "ctrl shift"]], {}, "acde", "c"],
    ["Shift without an earlier click acts as a plain click", [["c", "shift"]], { start: ["a"] }, "c", "c"],
    ["Ctrl+Shift without an earlier click acts as a Ctrl click", [["c", "ctrl shift"]], { start: ["a"] }, "ac", "c"],
    ["Shift on a row that the filter hides changes nothing", [["x", "shift"]], { start: ["b"], anchor: "b" }, "b", "b"],
    ["Shift with a hidden anchor changes nothing", [["d", "shift"]], { start: ["b"], anchor: "x" }, "b", "x"],
    ["the range follows the displayed order, not the alphabet", [["e"], ["c", "shift"]], { visible: ["e", "a", "c", "b"] }, "ace", "e"],
  ];
  for (const [name, clicks, options, selected, anchor] of cases) {
    test(name, () => assert.deepEqual(run(clicks, options), { selected, anchor }));
  }

  test("each list keeps its own anchor", () => {
    state.favCurrentAnchor = null;
    run([["b"]]);
    const set = new Set();
    state.selectedFavCurrentNodes = set;
    selectWithPointer("favCurrent", "d", ["a", "b", "c", "d"], { shiftKey: true });
    assert.deepEqual([[...set], state.favCurrentAnchor, state.channelAnchor], [["d"], "d", "b"]);
  });
});
