// Small Velmora XML lists for tests, built from their parts.

// A channel record on Astra 19.2E 11362 H 22000; `attrs` add or replace attributes.
export function channelXml(attrs = {}) {
  const base = {
    name: "Channel",
    HD: "0",
    locked: "0",
    tuner_id: "0",
    service_id: "1",
    stream_id: "1079",
    network_id: "1",
    fav: "0",
    signal_type: "satellite",
    angel: "19.2E",
    freq: "11362",
    symbolrate: "22000",
    polar: "H",
  };
  const all = { ...base, ...attrs };
  return `<channel ${Object.entries(all).map(([k, v]) => `${k}="${v}"`).join(" ")}/>`;
}

// Groups from names (numbered 1, 2, …) or [name, number] pairs (an undefined number leaves numble out).
export function groupsXml(groups) {
  return groups
    .map((group, i) => {
      const [name, number] = Array.isArray(group) ? group : [group, i + 1];
      return number === undefined ? `<fav favName="${name}"/>` : `<fav favName="${name}" numble="${number}"/>`;
    })
    .join("");
}

const DECLARATION = `<?xml version="1.0" encoding="UTF-8"?>`;

// A section with its inner markup; null leaves the section out.
const section = (tag, inner) => (inner === null ? "" : `<${tag}>${inner}</${tag}>`);
const records = (list) => (list === null ? null : list.join(""));

// A main list; `satellites` and `groups` are markup, `tv` and `radio` lists of records.
export function listXml({ satellites = "", groups = "", tv = [], radio = [] } = {}) {
  return `${DECLARATION}<LIST>${section("satellite", satellites)}${section("fav_group", groups)}${section("dvbs_video_list", records(tv))}${section(
    "dvbs_radio_list",
    records(radio),
  )}</LIST>`;
}

export function favXml({ groups = "", tv = [], radio = [] } = {}) {
  return `${DECLARATION}<LIST>${section("fav_group", groups)}${section("dvbs_video_list", records(tv))}${section("dvbs_radio_list", records(radio))}</LIST>`;
}

// Astra with the records' transponder (11362 H 22000) and a second one.
export const ASTRA = `<sat name="Astra" angle="19.2E" LNB="9750" LNB2="10600" selected="1"><TP freq="11362" symbolrate="22000" polar="H"/><TP freq="11494" symbolrate="22000" polar="H"/></sat>`;
