// Runs the browser test files (all of tests/e2e, or those named) one after the other against one
// browser and one program started here for all of them; exits with the test run's status.
import { spawn } from "node:child_process";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { SHARED_BROWSER, SHARED_SERVICE, launchBrowserServer, startService } from "./harness.mjs";

const files = process.argv.slice(2);
const browser = await launchBrowserServer();
const service = await startService();
const tests = spawn(process.execPath, ["--test", "--test-concurrency=1", ...(files.length ? files : [path.dirname(fileURLToPath(import.meta.url))])], {
  env: { ...process.env, [SHARED_SERVICE]: service.url, [SHARED_BROWSER]: browser.wsEndpoint() },
  stdio: "inherit",
});
const status = await new Promise((resolve) => tests.on("exit", (code) => resolve(code ?? 1)));
await browser.close();
await service.stop();
process.exit(status);
