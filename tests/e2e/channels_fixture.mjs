// Lists for the Channels view: TV records named as given on Astra, and a page showing the view.
import { ASTRA, channelXml, favXml, groupsXml, listXml } from "../support/xml_lists.mjs";
import { loadLists, openWorkspacePage } from "./workspace_fixture.mjs";

const HOTBIRD = `<sat name="Hotbird" angle="13.0E"><TP freq="10992" symbolrate="27500" polar="V"/></sat>`;

// Each entry a name or a record's attributes; SIDs count up from 100 unless given.
export const records = (entries, from = 100) =>
  entries.map((entry, i) => channelXml({ service_id: String(from + i), ...(typeof entry === "string" ? { name: entry } : entry) }));

export function channelList({ tv = [], radio = [] } = {}) {
  return listXml({ satellites: ASTRA + HOTBIRD, groups: groupsXml(["News", "Sport"]), tv: records(tv), radio: records(radio, 900) });
}

export function favoritesOf({ tv = [] } = {}) {
  return favXml({ groups: groupsXml(["News", "Sport"]), tv: tv.map((attrs) => channelXml(attrs)) });
}

export async function showChannels(page, lists) {
  await loadLists(page, lists);
  await page.evaluate(() => W.setView("channels", true));
}

export const openChannelsPage = (context, url) => openWorkspacePage(context, url);

// The names of the drawn rows, top to bottom.
export const drawnNames = (page) =>
  page.evaluate(() =>
    Array.from(document.querySelectorAll("#channelVirtualSpace .channel-row"))
      .sort((a, b) => parseFloat(a.style.top) - parseFloat(b.style.top))
      .map((row) => row.querySelector(".cell-name").textContent),
  );

// "name" of every record of a list of the workspace documents.
export const listNames = (page, doc = "channelDoc", tag = "dvbs_video_list") =>
  page.evaluate(
    ([doc, tag]) => Array.from(W.state[doc].getElementsByTagName(tag)[0]?.children ?? [], (node) => node.getAttribute("name")),
    [doc, tag],
  );
