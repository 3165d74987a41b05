import assert from "node:assert/strict";
import { test } from "node:test";
import fc from "fast-check";
import { longestRisingRun } from "../../web/app/workspace/longest_rising.js";
import { arrangeChildren } from "../../web/app/workspace/arrange_children.js";

// The length of a longest strictly rising run, the slow and plain way.
function risingLength(values) {
  const best = values.map(() => 1);
  values.forEach((v, i) => {
    for (let k = 0; k < i; k++) if (values[k] < v) best[i] = Math.max(best[i], best[k] + 1);
  });
  return Math.max(0, ...best);
}

// Just what arranging needs of an element: its children, and moving one of them.
function parentOf(names) {
  const parent = {
    children: [],
    insertBefore(node, next) {
      this.children.splice(this.children.indexOf(node), 1);
      this.children.splice(this.children.indexOf(next), 0, node);
      this.moves++;
    },
    appendChild(node) {
      this.children.splice(this.children.indexOf(node), 1);
      this.children.push(node);
      this.moves++;
    },
    moves: 0,
  };
  parent.children = names.map((name) => ({ name }));
  return parent;
}

test("a longest rising run: rising positions, as long as any", () => {
  fc.assert(
    fc.property(fc.array(fc.integer({ min: 0, max: 20 }), { maxLength: 30 }), (values) => {
      const kept = Array.from(longestRisingRun(values)).sort((a, b) => a - b);
      kept.slice(1).forEach((n, i) => assert.ok(values[kept[i]] < values[n]));
      assert.equal(kept.length, risingLength(values));
    }),
  );
});

test("children are put in the given order by moving only those outside a longest run in order", () => {
  fc.assert(
    fc.property(fc.integer({ min: 0, max: 40 }).chain((n) => fc.shuffledSubarray([...Array(n).keys()], { minLength: n, maxLength: n })), (permutation) => {
      const parent = parentOf([...permutation.keys()].map(String));
      const order = permutation.map((i) => parent.children[i]);
      const moved = arrangeChildren(parent, order);
      assert.deepEqual(parent.children, order);
      assert.equal(moved, parent.moves);
      assert.equal(moved, permutation.length - risingLength(permutation.map((_, i) => permutation.indexOf(i))));
    }),
  );
});
