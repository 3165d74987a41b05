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

// Names a module imports and exports again, with or without "from".
function relayedNames(source) {
  if (/^\s*export\s*(?:\*|\{[^}]*\})\s*from\b/m.test(source)) return ["*"];
  const imported = new Set();
  for (const [, list] of source.matchAll(/^\s*import\s*\{([^}]*)\}\s*from\b/gm)) {
    for (const item of list.split(",")) imported.add(item.trim().split(/\s+as\s+/).at(-1));
  }
  const exported = [];
  for (const [, list] of source.matchAll(/^\s*export\s*\{([^}]*)\}\s*;?\s*$/gm)) {
    for (const item of list.split(",")) exported.push(item.trim().split(/\s+as\s+/)[0]);
  }
  return exported.filter((name) => imported.has(name));
}

test("no module passes on another's names", () => {
  const relays = [...importGraph()].filter(([, { source }]) => relayedNames(source).length).map(([file]) => short(file));
  assert.deepEqual(relays, []);
});

// The source without comments and string literals, where a name can only be code.
const codeOf = (source) => source.replace(/\/\*[\s\S]*?\*\/|\/\/[^\n]*|"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*'|`(?:[^`\\]|\\.)*`/g, '""');

// The page's globals a module reaches; the list conversions and tables come through their one accessor.
const PAGE_GLOBALS = /(?<![.\w$])(document|window|localStorage|ORV_\w+)\b/g;
const ACCESSOR = "workspace/page_scripts.js";
const reachedGlobals = (source) => Array.from(codeOf(source).matchAll(PAGE_GLOBALS), (match) => match[1]);

test("the workspace and the codecs use no page globals", () => {
  const found = [...importGraph()]
    .filter(([file]) => layerOf(file) <= LAYERS.indexOf("codecs"))
    .flatMap(([file, { source }]) => reachedGlobals(source).filter((name) => !(short(file) === ACCESSOR && name.startsWith("ORV_"))).map((name) => `${short(file)}: ${name}`));
  assert.deepEqual(found, []);
});

test("every other layer reaches the list conversions and tables only through their accessor", () => {
  const found = [...importGraph()]
    .filter(([file]) => short(file) !== ACCESSOR)
    .flatMap(([file, { source }]) => reachedGlobals(source).filter((name) => name.startsWith("ORV_")).map((name) => `${short(file)}: ${name}`));
  assert.deepEqual(found, []);
});

test("the check sees what it checks: imports of every form, relays, globals, and a cycle of three", () => {
  assert.deepEqual(relayedNames(`import { a, b as c } from "./x.js";\nexport { c };\nexport { d };`), ["c"]);
  assert.deepEqual(relayedNames(`export * from "./x.js";`), ["*"]);
  assert.deepEqual(reachedGlobals(`// window\nconst s = "document";\nx.document();\nwindow.open(localStorage, ORV_FLAGS);`), ["window", "localStorage", "ORV_FLAGS"]);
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
