// Start-up time to the "started" log line, and /api/health requests per second from 8 clients.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";

const bin = process.argv[2];
const runs = 10;

function startOnce() {
  const cache = mkdtempSync(path.join(tmpdir(), "orv-bench-"));
  const log = path.join(cache, "Orvanta", "Orvanta-v7-0-12.log");
  const t0 = process.hrtime.bigint();
  const proc = spawn(bin, ["-no-window"], { env: { ...process.env, XDG_CACHE_HOME: cache }, stdio: "ignore" });
  return new Promise((resolve) => {
    const poll = () => {
      if (existsSync(log) && readFileSync(log, "utf8").includes("started at")) {
        const ms = Number(process.hrtime.bigint() - t0) / 1e6;
        const port = Number(/:(\d+)\//.exec(readFileSync(log, "utf8"))[1]);
        resolve({ ms, port, stop: () => (proc.kill("SIGKILL"), rmSync(cache, { recursive: true, force: true })) });
      } else setImmediate(poll);
    };
    poll();
  });
}

function stats(values) {
  const s = [...values].sort((a, b) => a - b);
  return { min: s[0], median: s[Math.floor(s.length / 2)], max: s[s.length - 1] };
}

const startTimes = [];
for (let i = 0; i < runs; i++) {
  const r = await startOnce();
  startTimes.push(r.ms);
  r.stop();
}
const st = stats(startTimes);
console.log(`start-up to "started" log line (${runs} runs): min ${st.min.toFixed(1)} ms, median ${st.median.toFixed(1)} ms, max ${st.max.toFixed(1)} ms`);

const service = await startOnce();
const agent = new http.Agent({ keepAlive: true, maxSockets: 8 });
const seconds = 5;
let done = 0;
const until = Date.now() + seconds * 1000;
async function clientLoop() {
  while (Date.now() < until) {
    await new Promise((resolve, reject) => {
      http.get({ host: "127.0.0.1", port: service.port, path: "/api/health", agent }, (res) => {
        res.resume();
        res.on("end", resolve);
      }).on("error", reject);
    });
    done++;
  }
}
await Promise.all(Array.from({ length: 8 }, clientLoop));
console.log(`/api/health with 8 concurrent keep-alive clients: ${(done / seconds).toFixed(0)} requests/s over ${seconds} s`);
agent.destroy();
service.stop();
