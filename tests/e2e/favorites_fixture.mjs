// Small favourites pairs and a page with the workspace and favourites modules at hand (as window.W).
import { channelXml, openWorkspacePage } from "./workspace_fixture.mjs";

// Service `sid` on one transponder: its own SID, name "S<sid>", lcn and default_id equal to the SID.
// `fav: null` leaves the attribute out.
export function service(sid, attrs = {}) {
  const xml = channelXml({ name: `S${sid}`, service_id: String(sid), lcn: String(sid), default_id: String(sid), ...attrs });
  return attrs.fav === null ? xml.replace(' fav="null"', "") : xml;
}

const groupsXml = (groups) =>
  groups.map(([name, number]) => (number === undefined ? `<fav favName="${name}"/>` : `<fav favName="${name}" numble="${number}"/>`)).join("");

// A main list with one satellite; `groups` as [name, numble] pairs, `mainGroups: false` leaves out its fav_group.
export function mainXml({ tv = [], radio = [], groups = [], mainGroups = true }) {
  return `<LIST><satellite><sat name="Astra" angle="19.2E"><TP freq="11362" symbolrate="22000" polar="H"/></sat></satellite>${
    mainGroups ? `<fav_group>${groupsXml(groups)}</fav_group>` : ""
  }<dvbs_video_list>${tv.join("")}</dvbs_video_list><dvbs_radio_list>${radio.join("")}</dvbs_radio_list></LIST>`;
}

export function favXml({ tv = [], radio = [], groups = [] }) {
  return `<LIST><fav_group>${groupsXml(groups)}</fav_group><dvbs_video_list>${tv.join("")}</dvbs_video_list><dvbs_radio_list>${radio.join("")}</dvbs_radio_list></LIST>`;
}

export async function openFavoritesPage(browser, url) {
  const page = await openWorkspacePage(browser, url);
  await page.evaluate(async () => {
    Object.assign(W, await import("/app/workspace/favorites.js"));
    // "name:fav:lcn" of every record of the first list named `tag`.
    W.rows = (doc, tag, attrs = ["name", "fav", "lcn"]) =>
      Array.from(doc.getElementsByTagName(tag)[0]?.children ?? []).map((n) => attrs.map((a) => n.getAttribute(a) ?? "-").join(":"));
    W.groupRows = (doc) => W.rows(doc, "fav_group", ["favName", "numble"]);
  });
  return page;
}
