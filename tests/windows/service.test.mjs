// The Windows program's service under Wine: orvanta.exe -no-window serves the page's API to a client
// on Linux, with a start-up file named on its command line and NSVC files read through the SQLite
// stand-in in the prefix's system folder. run.sh gives the program (ORVANTA_EXE) and the prefix.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

const lists = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../fixtures/lists");
const startupFile = path.join(lists, "receiver.chl");
let service;
let base;

before(async () => {
  // Wine names the Linux root Z:.
  service = spawn("/usr/lib/wine/wine64", [process.env.ORVANTA_EXE, "-no-window", "Z:" + startupFile.replaceAll("/", "\\")], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  base = await new Promise((resolve, reject) => {
    let seen = "";
    service.stdout.on("data", (chunk) => {
      seen += chunk;
      const m = /started at (http:\/\/\S+?)\/?\s/.exec(seen);
      if (m) resolve(m[1]);
    });
    service.on("exit", (code) => reject(new Error(`orvanta.exe exited with ${code}: ${seen}`)));
  });
});

after(() => service.kill());

async function call(route, body) {
  const res = await fetch(base + route, body === undefined ? {} : { method: "POST", body: JSON.stringify(body) });
  return { status: res.status, answer: await res.json() };
}

test("health names the program and its port", async () => {
  const { status, answer } = await call("/api/health");
  assert.equal(status, 200);
  assert.equal(answer.ok, true);
  assert.equal(answer.port, Number(new URL(base).port));
  assert.match(answer.name, /^Orvanta V\d/);
});

test("the start-up file named with a Windows path is offered whole", async () => {
  const { answer } = await call("/api/startup-file");
  assert.equal(answer.available, true);
  assert.equal(answer.name, "receiver.chl");
  assert.deepEqual(Buffer.from(answer.content_base64, "base64"), readFileSync(startupFile));
});

// Only SQLite can tell that the sample lacks the NSVC tables; a file that is no database never reaches it.
test("NSVC files are read through winsqlite3.dll, and refused in the same words as on Linux", async () => {
  const cases = [
    ["receiver.nsvc", readFileSync(path.join(lists, "receiver.nsvc")), /not a supported NSVC channel list; missing _favName/],
    ["x.nsvc", Buffer.from("not a database"), /^the NSVC file is invalid or too large$/],
  ];
  for (const [name, bytes, error] of cases) {
    const { answer } = await call("/api/nsvc/open", { name, content_base64: bytes.toString("base64") });
    assert.equal(answer.ok, false, name);
    assert.match(answer.error, error, name);
  }
});
