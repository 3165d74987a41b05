// Small favourites pairs and a page with the workspace and favourites modules at hand (as window.W).
import { channelXml, groupsXml, listXml, favXml as favListXml } from "../support/xml_lists.mjs";
import { openWorkspacePage } from "./workspace_fixture.mjs";

// Service `sid` on one transponder: its own SID, name "S<sid>", lcn and default_id equal to the SID.
// `fav: null` leaves the attribute out.
export function service(sid, attrs = {}) {
  const xml = channelXml({ name: `S${sid}`, service_id: String(sid), lcn: String(sid), default_id: String(sid), ...attrs });
  return attrs.fav === null ? xml.replace(' fav="null"', "") : xml;
}

const ASTRA = `<sat name="Astra" angle="19.2E"><TP freq="11362" symbolrate="22000" polar="H"/></sat>`;

// A main list with one satellite; `groups` as [name, numble] pairs, `mainGroups: false` leaves out its fav_group.
export function mainXml({ tv = [], radio = [], groups = [], mainGroups = true }) {
  return listXml({ satellites: ASTRA, groups: mainGroups ? groupsXml(groups) : null, tv, radio });
}

export function favXml({ tv = [], radio = [], groups = [] }) {
  return favListXml({ groups: groupsXml(groups), tv, radio });
}

export async function openFavoritesPage(context, url) {
  const page = await openWorkspacePage(context, url);
  await page.evaluate(async () => {
    // "name:fav:lcn" of every record of the first list named `tag`.
    W.rows = (doc, tag, attrs = ["name", "fav", "lcn"]) =>
      Array.from(doc.getElementsByTagName(tag)[0]?.children ?? []).map((n) => attrs.map((a) => n.getAttribute(a) ?? "-").join(":"));
    W.groupRows = (doc) => W.rows(doc, "fav_group", ["favName", "numble"]);
  });
  return page;
}
