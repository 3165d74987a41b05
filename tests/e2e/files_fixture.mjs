// Native dialogs answered by a zenity of the test's own, and small lists on disk for the file flows.
import { appendFileSync, chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";

// Each call takes the first queued answer: "0 <path>" chooses, any other status fails; none queued cancels.
// While a file "hold" lies beside it, the dialog stays open.
const FAKE_ZENITY = `#!/bin/sh
dir=$(dirname "$0")
printf '%s\\n' "$*" >> "$dir/calls"
while [ -f "$dir/hold" ]; do sleep 0.05; done
line=$(head -n 1 "$dir/answers" 2>/dev/null)
[ -n "$line" ] || exit 1
sed -i 1d "$dir/answers"
code=\${line%% *}
[ "$code" = 0 ] && printf '%s\\n' "\${line#* }"
exit "$code"
`;

export function fakeDialogs() {
  const bin = mkdtempSync(path.join(tmpdir(), "orv-dialogs-"));
  const folder = mkdtempSync(path.join(tmpdir(), "orv-lists-"));
  writeFileSync(path.join(bin, "zenity"), FAKE_ZENITY);
  chmodSync(path.join(bin, "zenity"), 0o755);
  const file = (name) => path.join(folder, name);
  return {
    folder,
    file,
    // The fake stands for the dialog; the program only needs to know a display exists.
    env: { PATH: `${bin}:${process.env.PATH}`, HOME: folder, DISPLAY: ":99" },
    // Answers for the next dialogs: a file name in the folder, null for cancel, a number for a failure.
    answer(...answers) {
      writeFileSync(path.join(bin, "answers"), "");
      for (const a of answers) {
        if (a === null) appendFileSync(path.join(bin, "answers"), "1\n");
        else if (typeof a === "number") appendFileSync(path.join(bin, "answers"), `${a}\n`);
        else appendFileSync(path.join(bin, "answers"), `0 ${file(a)}\n`);
      }
      rmSync(path.join(bin, "calls"), { force: true });
    },
    // Keeps the next dialogs open until release() is called.
    hold() {
      writeFileSync(path.join(bin, "hold"), "");
    },
    release() {
      rmSync(path.join(bin, "hold"), { force: true });
    },
    // How many dialogs were shown since the answers were queued.
    dialogCount() {
      return existsSync(path.join(bin, "calls")) ? readFileSync(path.join(bin, "calls"), "utf8").split("\n").filter(Boolean).length : 0;
    },
    // The file names the save dialogs proposed, in order.
    proposedNames() {
      const calls = existsSync(path.join(bin, "calls")) ? readFileSync(path.join(bin, "calls"), "utf8") : "";
      return [...calls.matchAll(/--filename=(\S*)/g)].map((m) => path.basename(m[1]));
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

function channel(attrs) {
  const all = {
    name: "Channel",
    lcn: "0",
    fav: "0",
    tuner_id: "0",
    service_id: "1",
    stream_id: "1079",
    network_id: "1",
    signal_type: "satellite",
    angel: "19.2E",
    lnb1: "9750",
    lnb2: "10600",
    freq: "11362",
    symbolrate: "22000",
    polar: "H",
    ...attrs,
  };
  return `<channel ${Object.entries(all).map(([k, v]) => `${k}="${v}"`).join(" ")} />`;
}

// TV order A, F2, B, F1, C and a second record of F1's service; F1 comes first in the groups' order.
export function pairMainXml() {
  const tv = [
    channel({ name: "A", service_id: "1", lcn: "1" }),
    channel({ name: "F2", service_id: "2", lcn: "2", fav: "3" }),
    channel({ name: "B", service_id: "3", lcn: "3" }),
    channel({ name: "F1", service_id: "4", lcn: "4", fav: "1" }),
    channel({ name: "C", service_id: "5", lcn: "5" }),
    channel({ name: "F1 copy", service_id: "4", lcn: "6" }),
  ];
  return `<?xml version="1.0" encoding="UTF-8"?>
<LIST>
  <satellite><sat name="Astra" angle="19.2E" LNB="9750" LNB2="10600" selected="1"><TP freq="11362" symbolrate="22000" polar="H" /></sat></satellite>
  <fav_group><fav favName="News" numble="1" /><fav favName="Sport" numble="2" /></fav_group>
  <dvbs_video_list>${tv.join("")}</dvbs_video_list>
  <dvbs_radio_list>${channel({ name: "Radio", service_id: "9", lcn: "1" })}</dvbs_radio_list>
</LIST>
`;
}

// Receiver form: F1 in News (mask 1), F2 in News and Sport (mask 3), in that order.
export function pairFavXml() {
  return `<?xml version="1.0" encoding="UTF-8"?>
<LIST>
  <fav_group><fav favName="News" numble="1" /><fav favName="Sport" numble="2" /></fav_group>
  <dvbs_video_list>${channel({ name: "F1", service_id: "4", lcn: "4", fav: "1" })}${channel({ name: "F2", service_id: "2", lcn: "2", fav: "3" })}</dvbs_video_list>
  <dvbs_radio_list />
</LIST>
`;
}

// Text as UTF-16LE without a byte-order mark.
export function utf16le(text) {
  return Buffer.from(text, "utf16le");
}

// The channel records of a written list: name, lcn and fav, in file order.
export function channelRows(text, list = "dvbs_video_list") {
  const body = new RegExp(`<${list}>([\\s\\S]*?)</${list}>`).exec(text)?.[1] ?? "";
  return [...body.matchAll(/<channel ([^>]*)\/>/g)].map((m) => {
    const attr = (name) => new RegExp(`\\b${name}="([^"]*)"`).exec(m[1])?.[1];
    return `${attr("name")}|${attr("lcn")}|${attr("fav")}`;
  });
}

export async function openPage(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.evaluate(async () => {
    await (await import("/app.js")).ready;
    window.S = (await import("/app/workspace/state.js")).state;
  });
  return page;
}

export function pageTexts(page, ids) {
  return page.evaluate((ids) => Object.fromEntries(ids.map((id) => [id, document.getElementById(id).textContent])), ids);
}

// Clicks a control and waits until the status line leaves the given waiting text.
export async function clickAndSettle(page, id, waiting) {
  await page.click(`#${id}`);
  await page.waitForFunction((w) => !document.getElementById("statusText").textContent.startsWith(w), waiting);
}
