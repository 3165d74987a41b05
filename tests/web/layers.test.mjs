// The front end's four layers import only downwards and never in a circle.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

const APP = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../web/app");
const LAYERS = ["workspace", "codecs", "commands", "views"];

function modules(dir = APP) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) return modules(file);
    return entry.name.endsWith(".js") ? [file] : [];
  });
}

// Static imports, re-exports and dynamic imports with a literal name.
function importedNames(source) {
  const names = [];
  const patterns = [/^\s*(?:import|export)\b[^;]*?\bfrom\s*["']([^"']+)["']/gms, /^\s*import\s*["']([^"']+)["']/gm, /\bimport\(\s*["']([^"']+)["']\s*\)/g];
  for (const pattern of patterns) for (const match of source.matchAll(pattern)) names.push(match[1]);
  return names;
}

const layerOf = (file) => LAYERS.indexOf(path.relative(APP, file).split(path.sep)[0]);
const short = (file) => path.relative(APP, file);

function importGraph() {
  const graph = new Map();
  for (const file of modules()) {
    const source = readFileSync(file, "utf8");
    const targets = importedNames(source)
      .filter((name) => name.startsWith("."))
      .map((name) => path.resolve(path.dirname(file), name));
    graph.set(file, { source, targets });
  }
  return graph;
}

// Every cycle found by a depth-first walk, each as the list of its modules.
function cycles(graph) {
  const found = [];
  const state = new Map();
  const stack = [];
  const visit = (file) => {
    state.set(file, "open");
    stack.push(file);
    for (const target of graph.get(file)?.targets ?? []) {
      if (state.get(target) === "open") found.push(stack.slice(stack.indexOf(target)).concat(target));
      else if (!state.has(target)) visit(target);
    }
    stack.pop();
    state.set(file, "done");
  };
  for (const file of graph.keys()) if (!state.has(file)) visit(file);
  return found;
}

test("every module lives in one of the four layers", () => {
  const outside = modules().filter((file) => layerOf(file) < 0).map(short);
  assert.deepEqual(outside, []);
});

test("imports go only downwards: workspace, codecs, commands, views", () => {
  const graph = importGraph();
  const upwards = [];
  for (const [file, { targets }] of graph) {
    for (const target of targets) {
      if (layerOf(target) > layerOf(file)) upwards.push(`${short(file)} → ${short(target)}`);
    }
  }
  assert.deepEqual(upwards, []);
});

test("no import cycle", () => {
  const found = cycles(importGraph()).map((cycle) => cycle.map(short).join(" → "));
  assert.deepEqual(found, []);
});

test("no module passes on another's names", () => {
  const relays = [...importGraph()]
    .filter(([, { source }]) => /^\s*export\s*(?:\*|\{[^}]*\})\s*from\b/m.test(source))
    .map(([file]) => short(file));
  assert.deepEqual(relays, []);
});

test("the check sees what it checks: imports of every form, and a cycle of three", () => {
  const source = `import { a } from "./a.js";\nimport "./b.js";\nexport { c } from "../c.js";\nimport {\n  d,\n} from "./d.js";\nconst e = await import("./e.js");`;
  assert.deepEqual(importedNames(source).sort(), ["../c.js", "./a.js", "./b.js", "./d.js", "./e.js"]);
  const graph = new Map([
    ["a", { targets: ["b"] }],
    ["b", { targets: ["c"] }],
    ["c", { targets: ["a"] }],
    ["d", { targets: ["a"] }],
  ]);
  assert.deepEqual(cycles(graph), [["a", "b", "c", "a"]]);
});
