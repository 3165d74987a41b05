// Runs the browser test files (all of tests/e2e, or those named), two at a time on a machine of two cores
// or more, against one browser and one program started here for all of them; exits with the test run's
// status. Each file has a browser context of its own, and the files that change the program's own state
// start a program of their own.
import { spawn } from "node:child_process";
import { availableParallelism } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { SHARED_BROWSER, SHARED_SERVICE, launchBrowserServer, startService } from "./harness.mjs";

const files = process.argv.slice(2);
const browser = await launchBrowserServer();
const service = await startService();
const tests = spawn(process.execPath, ["--test", `--test-concurrency=${Math.min(2, availableParallelism())}`, ...(files.length ? files : [path.dirname(fileURLToPath(import.meta.url))])], {
  env: { ...process.env, [SHARED_SERVICE]: service.url, [SHARED_BROWSER]: browser.wsEndpoint() },
  stdio: "inherit",
});
const status = await new Promise((resolve) => tests.on("exit", (code) => resolve(code ?? 1)));
await browser.close();
await service.stop();
process.exit(status);
