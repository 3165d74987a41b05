// Small lists for the file flows, and a page with the workspace modules at hand.
import { installModules } from "../support/page_modules.mjs";
import { channelXml } from "../support/xml_lists.mjs";

// A channel with an lcn and the LNB frequencies of its satellite.
const channel = (attrs) => channelXml({ lcn: "0", lnb1: "9750", lnb2: "10600", ...attrs });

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

export async function openPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await installModules(page);
  await page.evaluate(() => {
    window.S = W.state;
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
