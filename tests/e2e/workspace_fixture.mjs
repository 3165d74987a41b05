// Small Velmora XML lists and a page with the workspace modules at hand (as window.W).
import { stopClock } from "./harness.mjs";
import { installModules } from "../support/page_modules.mjs";
import { channelXml } from "../support/xml_lists.mjs";

// Two satellites (the second in use), one duplicate transponder, `tv` TV records and two radio records.
export function mainListXml({ tv = 3 } = {}) {
  const channels = Array.from({ length: tv }, (_, i) =>
    channelXml({ name: `TV ${i + 1}`, service_id: String(100 + i), HD: i % 2 ? "0" : "1" }),
  );
  return `<?xml version="1.0" encoding="UTF-8"?>
<LIST>
  <satellite>
    <sat name="Astra" angle="19.2E" LNB="9750" LNB2="10600" selected="0">
      <TP freq="11362" symbolrate="22000" polar="H"/>
      <TP freq="11362" symbolrate="22000" polar="H"/>
      <TP freq="11494" symbolrate="22000" polar="H"/>
    </sat>
    <sat name="Hotbird" angle="13.0E" LNB="9750" LNB2="10600" selected="1">
      <TP freq="11362" symbolrate="22000" polar="H"/>
    </sat>
  </satellite>
  <fav_group><fav favName="News" numble="1"/><fav favName="Sport" numble="2"/></fav_group>
  <dvbs_video_list>${channels.join("")}</dvbs_video_list>
  <dvbs_radio_list>${channelXml({ name: "Radio 1", service_id: "900" })}${channelXml({ name: "Radio 2", service_id: "901", angel: "13.0E" })}</dvbs_radio_list>
</LIST>`;
}

// Groups 1 and 2; TV 1 in both groups and in group 9 that does not exist, TV 2 in group 2.
export function favListXml() {
  return `<?xml version="1.0" encoding="UTF-8"?>
<LIST>
  <fav_group><fav favName="News" numble="1"/><fav favName="Sport" numble="2"/></fav_group>
  <dvbs_video_list>${[
    channelXml({ name: "TV 1", service_id: "100", fav: "9" }),
    channelXml({ name: "TV 1", service_id: "100", fav: "2" }),
    channelXml({ name: "TV 2", service_id: "101", fav: "2" }),
    channelXml({ name: "TV 1", service_id: "100", fav: "1" }),
  ].join("")}</dvbs_video_list>
  <dvbs_radio_list/>
</LIST>`;
}

// A fresh page after start-up, with the page's modules under window.W. With `fakeClock` time stands still
// from the page's first moment and moves only when a test runs the clock, so a slow machine cannot expire a
// toast between two steps; the context must then have no page open.
export async function openWorkspacePage(context, url, { fakeClock = false } = {}) {
  if (fakeClock) await stopClock(context);
  const page = await context.newPage();
  await page.goto(url);
  await installModules(page);
  return page;
}

// Loads lists the way the opening flow does: documents in, format set, models rebuilt, flags cleared;
// `meta` becomes the adapter metadata of a converted format.
export async function loadLists(page, { channel = mainListXml(), fav = null, format = "velmora-xml", meta = null } = {}) {
  await page.evaluate((lists) => W.loadLists(lists), { channel, fav, format, meta });
}

export function pageTexts(page, ids) {
  return page.evaluate((ids) => Object.fromEntries(ids.map((id) => [id, document.getElementById(id).textContent])), ids);
}
