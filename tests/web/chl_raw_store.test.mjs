import assert from "node:assert/strict";
import { beforeEach, test } from "node:test";
import { adoptSourceRecords, clearRawStore, readRaw, setRaw } from "../../web/app/workspace/raw_store.js";
import { emitWorkspace } from "../../web/app/workspace/events.js";

function element(attrs = {}) {
  const values = new Map(Object.entries(attrs));
  return {
    getAttribute: (name) => values.get(name) ?? null,
    setAttribute: (name, value) => values.set(name, String(value)),
  };
}

beforeEach(() => clearRawStore());

test("ids count from raw-1, an element keeps its id, and copies share their source record", () => {
  const a = element();
  const b = element();
  setRaw(a, { Name: "A" });
  setRaw(b, { Name: "B" });
  setRaw(a, { Name: "A2" });
  assert.equal(a.getAttribute("orv_raw_id"), "raw-1");
  assert.equal(b.getAttribute("orv_raw_id"), "raw-2");
  assert.deepEqual(readRaw(a), { Name: "A2" });
  assert.deepEqual(readRaw(element({ orv_raw_id: "raw-2" })), { Name: "B" });
});

test("the store holds a copy, and members replaced in a read record stay out of it", () => {
  const source = { Type: "ch", Audio: [{ PID: 1, Lang: "eng" }] };
  const node = element();
  setRaw(node, source);
  source.Audio[0].PID = 99;
  const read = readRaw(node);
  read.Type = "x";
  read.Audio = [];
  read.Extra = 1;
  assert.deepEqual(readRaw(node), { Type: "ch", Audio: [{ PID: 1, Lang: "eng" }] });
  assert.deepEqual(Object.keys(readRaw(node)), ["Type", "Audio"]);
});

test("a member named __proto__ is kept as data", () => {
  const node = element();
  setRaw(node, JSON.parse('{"__proto__":{"polluted":1},"Name":"x"}'));
  const read = readRaw(node);
  assert.equal(read.polluted, undefined);
  assert.equal(JSON.stringify(read), '{"__proto__":{"polluted":1},"Name":"x"}');
});

test("without a record the fallback is read; without an element too", () => {
  const fallback = { Type: "sat", List: [] };
  const read = readRaw(element(), fallback);
  read.List = [1];
  assert.deepEqual(fallback, { Type: "sat", List: [] });
  assert.deepEqual(readRaw(null), {});
  assert.deepEqual(readRaw(element({ orv_raw_id: "raw-404" }), { a: 1 }), { a: 1 });
});

test("emptying restarts the ids; a kept store can be put back; a workspace reset empties it", () => {
  const first = element();
  setRaw(first, { n: 1 });
  const kept = clearRawStore();
  assert.deepEqual(readRaw(first), {});
  const second = element();
  setRaw(second, { n: 2 });
  assert.equal(second.getAttribute("orv_raw_id"), "raw-1");

  adoptSourceRecords(kept);
  assert.deepEqual(readRaw(first), { n: 1 });
  const third = element();
  setRaw(third, { n: 3 });
  assert.equal(third.getAttribute("orv_raw_id"), "raw-2");

  emitWorkspace("workspace-reset", { silent: true });
  assert.deepEqual(readRaw(first), {});
  const fourth = element();
  setRaw(fourth, {});
  assert.equal(fourth.getAttribute("orv_raw_id"), "raw-1");
});
