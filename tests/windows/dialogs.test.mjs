// The real comdlg32 open and save dialogs of orvanta.exe under Wine, shown on the Xvfb display run.sh
// gives and typed into with xdotool as a user would: the window is waited for by its title, the path
// typed into its name field and Enter pressed; the route's reply and the file on disk say what happened.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { startService, windowsPath } from "./service.mjs";
import { renamedSaveRequest, writeNsvcList } from "./nsvc_list.mjs";

const run = promisify(execFile);
const dir = mkdtempSync(path.join(tmpdir(), "orv-dialogs-"));
let service;

before(async () => {
  service = await startService();
});

after(() => {
  service?.stop();
  rmSync(dir, { recursive: true, force: true });
});

// Waits for the dialog titled `title` to be shown and gives it the keyboard; then types `file` into
// its name field, or with no file takes the name it proposes, and presses Enter.
async function choose(title, file) {
  const { stdout } = await run("xdotool", ["search", "--sync", "--onlyvisible", "--name", `^${title}$`]);
  const window = stdout.trim().split("\n")[0];
  await run("xdotool", ["windowfocus", "--sync", window]);
  if (file) {
    await run("xdotool", ["key", "--clearmodifiers", "ctrl+a"]);
    await run("xdotool", ["type", "--delay", "20", windowsPath(file)]);
  }
  await run("xdotool", ["key", "Return"]);
}

// The route's reply once the dialog it shows has been answered.
async function throughDialog(route, body, title, file) {
  const reply = service.call(route, body);
  await choose(title, file);
  return reply;
}

const save = (name, content, file) => throughDialog("/api/save-file", { name, content }, "Save Velmora XML", file);

// xdotool cannot type letters outside the keyboard's map into Wine (they are dropped), so names in
// Arabic or accented letters are the ones the program proposes; the start-up file test opens one.
describe("the Windows dialogs, typed into", { concurrency: 1 }, () => {
  test("a list chosen in the open dialog comes back whole, with its Windows path", async () => {
    const file = path.join(dir, "channel_list.xml");
    writeFileSync(file, "<LIST><satellite/></LIST>\n");
    const { status, answer } = await throughDialog("/api/open-file", { kind: "channel" }, "Open Velmora Channel List", file);
    assert.equal(status, 200, JSON.stringify(answer));
    assert.deepEqual({ ...answer, content_base64: Buffer.from(answer.content_base64, "base64").toString() }, {
      ok: true,
      name: "channel_list.xml",
      path: windowsPath(file),
      size: readFileSync(file).length,
      content_base64: readFileSync(file, "utf8"),
    });
  });

  test("text saved through the save dialog is written where it was typed, and the proposed name in Arabic and accented letters is kept in that folder", async () => {
    const folder = path.join(dir, "saved");
    mkdirSync(folder);
    const cases = [
      ["channel_list.xml", path.join(folder, "typed.xml"), path.join(folder, "typed.xml")],
      ["قائمة القنوات é.xml", null, path.join(folder, "قائمة القنوات é.xml")],
    ];
    for (const [name, typed, written] of cases) {
      const content = `<LIST>${name}</LIST>\n`;
      const { status, answer } = await save(name, content, typed);
      assert.equal(status, 200, JSON.stringify(answer));
      assert.deepEqual(answer, { ...answer, ok: true, path: windowsPath(written) });
      assert.equal(readFileSync(written, "utf8"), content);
    }
  });

  test("an NSVC list opened, renamed and saved through the save dialog reopens with the new name", async () => {
    const source = path.join(dir, "receiver.nsvc");
    writeNsvcList(source);
    const opened = (await service.call("/api/nsvc/open", { name: "receiver.nsvc", content_base64: readFileSync(source).toString("base64") })).answer;
    assert.equal(opened.ok, true, JSON.stringify(opened));
    const target = path.join(dir, "nsvc", "saved.nsvc");
    mkdirSync(path.dirname(target));
    const saved = await throughDialog("/api/nsvc/save", renamedSaveRequest(opened, "Das Erste HD"), "Save NSVC Channel List", target);
    assert.equal(saved.status, 200, JSON.stringify(saved.answer));
    assert.equal(saved.answer.path, windowsPath(target));

    const reopened = (await service.call("/api/nsvc/open", { name: "saved.nsvc", content_base64: readFileSync(target).toString("base64") })).answer;
    assert.deepEqual(reopened.snapshot.services.map((s) => s.name.display), ["Das Erste HD", "ZDF"]);
  });
});
