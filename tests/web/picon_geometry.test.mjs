// The picon editor's arithmetic: quarter turns, fitting the turned image, output sizes and kept proportions.
import assert from "node:assert/strict";
import { test } from "node:test";
import { normalizeRotation, outputDimension, piconDrawPlan, proportionalDimension } from "../../web/app/workspace/picon_geometry.js";

test("a 400 × 300 image turned a quarter into a 400 × 300 output covers 225 × 300, centred", () => {
  const plan = piconDrawPlan({ naturalWidth: 400, naturalHeight: 300, width: 400, height: 300, rotation: 90 });
  assert.deepEqual(plan.visible, { width: 225, height: 300, left: 87.5, top: 0 });
  assert.deepEqual([plan.drawWidth, plan.drawHeight], [300, 225]);
});

test("unturned or half turned, the image fills the output in its own proportion", () => {
  for (const rotation of [0, 180, -180, 720]) {
    const plan = piconDrawPlan({ naturalWidth: 400, naturalHeight: 300, width: 200, height: 300, rotation });
    assert.deepEqual(plan.visible, { width: 200, height: 150, left: 0, top: 75 }, String(rotation));
  }
});

test("four left turns are no turn; one left turn is three right turns", () => {
  assert.equal(normalizeRotation(-90 * 4), 0);
  assert.equal(normalizeRotation(-90), normalizeRotation(90 * 3));
  assert.equal(normalizeRotation(-450), 270);
});

test("size fields: a whole number, the natural size for 0 or no number, at least 1", () => {
  const cases = [["250", 250], ["250.7", 250], ["0", 400], ["", 400], ["wide", 400], ["-3", 1]];
  for (const [text, expected] of cases) assert.equal(outputDimension(text, 400), expected, text);
});

test("the other side follows the unturned aspect; 0 or no number counts as 1", () => {
  const aspect = 400 / 300;
  assert.equal(proportionalDimension("width", "200", aspect), 150);
  assert.equal(proportionalDimension("height", "150", aspect), 200);
  assert.equal(proportionalDimension("width", "", aspect), 1);
  assert.equal(proportionalDimension("height", "0", aspect), 1);
});
