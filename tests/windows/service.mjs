// orvanta.exe -no-window under Wine, started for a test file: the service's base URL and a caller of
// its routes. run.sh gives the program (ORVANTA_EXE), the prefix and the display.
import { spawn } from "node:child_process";

// Wine names the Linux root Z:.
export const windowsPath = (linuxPath) => "Z:" + linuxPath.replaceAll("/", "\\");

export async function startService(args = []) {
  const child = spawn("/usr/lib/wine/wine64", [process.env.ORVANTA_EXE, "-no-window", ...args], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const base = await new Promise((resolve, reject) => {
    let seen = "";
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      const m = /started at (http:\/\/\S+?)\/?\s/.exec(seen);
      if (m) resolve(m[1]);
    });
    child.on("exit", (code) => reject(new Error(`orvanta.exe exited with ${code}: ${seen}`)));
  });
  // A body given as a string goes as it is; anything else as JSON. `method` only for the refusals of other methods.
  async function call(route, body, method = body === undefined ? "GET" : "POST") {
    const init = { method };
    if (body !== undefined) init.body = typeof body === "string" ? body : JSON.stringify(body);
    const res = await fetch(base + route, init);
    const text = await res.text();
    let answer = text;
    try {
      answer = JSON.parse(text);
    } catch {}
    return { status: res.status, answer };
  }
  return { base, call, stop: () => child.kill() };
}
