import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { orbitalValue, sortChannels } from "../../web/app/workspace/channel_order.js";
import { naturalCompare } from "../../web/app/workspace/natural_order.js";
import { isMarker, markerLabel } from "../../web/app/workspace/markers.js";
import { state } from "../../web/app/workspace/state.js";

const model = (name, fields = {}, attrs = {}) => ({ name, node: { getAttribute: (n) => attrs[n] ?? null }, ...fields });

describe("natural order and orbital values", () => {
  test("digits compare by value, case and accents are ignored", () => {
    const names = ["Channel 10", "channel 2", "Éclair", "eclair 1", "Channel 1"];
    assert.deepEqual(names.slice().sort(naturalCompare), ["Channel 1", "channel 2", "Channel 10", "Éclair", "eclair 1"]);
  });

  const angles = [
    ["19.2E", 19.2],
    ["30.0W", -30],
    [" 13 e", 13],
    ["4.8 E", 4.8],
    ["east", 9999],
    ["", 9999],
  ];
  for (const [angle, value] of angles) test(`orbitalValue(${JSON.stringify(angle)}) is ${value}`, () => assert.equal(orbitalValue(angle), value));

  test("the satellite sort goes west to east with unreadable angles last, ties by name then input order", () => {
    const rows = [model("B", { angle: "?" }), model("Z", { angle: "19.2E" }), model("A", { angle: "30.0W" }), model("A", { angle: "19.2E", index: 9 })];
    assert.deepEqual(sortChannels(rows, "satellite").map((m) => `${m.name}@${m.angle}`), ["A@30.0W", "A@19.2E", "Z@19.2E", "B@?"]);
  });
});

describe("sorts by channel number and by satellite name", () => {
  const rows = [
    model("B", { angle: "19.2E", lcn: "10" }),
    model("A", { angle: "13.0E", lcn: "2" }),
    model("C", { angle: "7.0W", lcn: "2" }),
    model("D", { angle: "1.0E", lcn: "" }),
  ];
  // The first satellite at an angle is the channel's; a channel on no satellite of the list goes last.
  state.satellites = [
    { name: "Hotbird", angle: "13.0E" },
    { name: "türksat", angle: "19.2E" },
    { name: "Zeta", angle: "7.0W" },
    { name: "Astra", angle: "19.2E" },
  ];
  const cases = [
    ["lcn", ["D", "A", "C", "B"]],
    ["satellite-name", ["A", "B", "C", "D"]],
  ];
  for (const [mode, expected] of cases) test(mode, () => assert.deepEqual(sortChannels(rows, mode).map((m) => m.name), expected));
});

describe("markers", () => {
  const cases = [
    ["--- NEWS ---", true],
    ["--- NEWS", false],
    ["  ═ no rule ═══", false],
    ["★ SPORT ───", true],
    ["🎬 FILMS ———   ", true],
    ["News ---", false],
    ["___ ___", true],
  ];
  for (const [name, expected] of cases) test(`${JSON.stringify(name)} is ${expected ? "" : "not "}a marker`, () => assert.equal(isMarker(model(name)), expected));

  test("the record's own flag makes a marker whatever its name", () => {
    assert.equal(isMarker(model("Plain", {}, { orv_marker: "1" })), true);
  });

  const rule = "─".repeat(8);
  const labels = [
    [" — sport — ", `${rule} SPORT ${rule}`],
    ["", `${rule} NEW SECTION ${rule}`],
    ["-=•·", `${rule} NEW SECTION ${rule}`],
    ["Kids & Family", `${rule} KIDS & FAMILY ${rule}`],
  ];
  for (const [text, expected] of labels) test(`markerLabel(${JSON.stringify(text)})`, () => assert.equal(markerLabel(text), expected));

  test("a marker framed with another rule character is still a marker", () => {
    const name = markerLabel("Film", "—");
    assert.equal(name, `${"—".repeat(8)} FILM ${"—".repeat(8)}`);
    assert.equal(isMarker(model(name)), true);
  });
});
