// Native dialogs answered by the test's own zenity (fake_zenity.sh) first on PATH, and a folder of list files.
import { appendFileSync, copyFileSync, chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

const SCRIPT = path.join(path.dirname(fileURLToPath(import.meta.url)), "fake_zenity.sh");

// An answer: a file name in the folder or an absolute path chooses it, null cancels, a number fails.
function answerLine(folder, answer) {
  if (answer === null) return "1";
  if (typeof answer === "number") return String(answer);
  return `0 ${path.isAbsolute(answer) ? answer : path.join(folder, answer)}`;
}

export function fakeDialogs() {
  const bin = mkdtempSync(path.join(tmpdir(), "orv-dialogs-"));
  const folder = mkdtempSync(path.join(tmpdir(), "orv-lists-"));
  copyFileSync(SCRIPT, path.join(bin, "zenity"));
  chmodSync(path.join(bin, "zenity"), 0o755);
  const file = (name) => path.join(folder, name);
  const calls = () => (existsSync(path.join(bin, "calls")) ? readFileSync(path.join(bin, "calls"), "utf8") : "");
  return {
    folder,
    file,
    // The fake stands for the dialog; the program only needs to know a display exists.
    env: { PATH: `${bin}:${process.env.PATH}`, HOME: folder, DISPLAY: ":99" },
    // Answers for the next dialogs, in order; the record of calls starts again.
    answer(...answers) {
      writeFileSync(path.join(bin, "answers"), "");
      for (const a of answers) appendFileSync(path.join(bin, "answers"), `${answerLine(folder, a)}\n`);
      rmSync(path.join(bin, "calls"), { force: true });
    },
    // The answer of every dialog once the queued ones are used up; undefined goes back to cancelling.
    always(answer) {
      if (answer === undefined) rmSync(path.join(bin, "always"), { force: true });
      else writeFileSync(path.join(bin, "always"), `${answerLine(folder, answer)}\n`);
    },
    // Keeps the next dialogs open until release() is called.
    hold() {
      writeFileSync(path.join(bin, "hold"), "");
    },
    release() {
      rmSync(path.join(bin, "hold"), { force: true });
    },
    dialogCount() {
      return calls().split("\n").filter(Boolean).length;
    },
    // The file names the save dialogs proposed, in order.
    proposedNames() {
      return [...calls().matchAll(/--filename=(\S*)/g)].map((m) => path.basename(m[1]));
    },
    write(name, content) {
      writeFileSync(file(name), content);
    },
    read(name) {
      return readFileSync(file(name));
    },
    cleanup() {
      rmSync(bin, { recursive: true, force: true });
      rmSync(folder, { recursive: true, force: true });
    },
  };
}
