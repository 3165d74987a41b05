// Pages with the validation, repair and diagnostics functions at hand (as window.W), and small lists to feed them.
import { channelXml, openWorkspacePage } from "./workspace_fixture.mjs";

export { channelXml };

// `passChecks` lets both converted formats' own export checks pass from the start.
export async function openDiagnosticsPage(browser, url, { passChecks = false, ...options } = {}) {
  const page = await openWorkspacePage(browser, url, options);
  await page.evaluate(async () => {
    const modules = await Promise.all(
      [
        "/app/workspace/repair.js",
        "/app/workspace/validation.js",
        "/app/workspace/diagnostics.js",
        "/app/workspace/transponder_links.js",
        "/app/workspace/raw_store.js",
        "/app/views/diagnostics_view.js",
      ].map((path) => import(path)),
    );
    Object.assign(window.W, ...modules);
  });
  if (passChecks) {
    await setContainerCheck(page, "chl-json-stream");
    await setContainerCheck(page, "nsvc-sqlite");
  }
  return page;
}

const DECLARATION = `<?xml version="1.0" encoding="UTF-8"?>`;

// A main list from its parts; a part left out (null) leaves its section out.
export function listXml({ satellites = "", groups = "", tv = [], radio = [] } = {}) {
  const section = (tag, inner) => (inner === null ? "" : `<${tag}>${inner}</${tag}>`);
  return `${DECLARATION}<LIST>${section("satellite", satellites)}${section("fav_group", groups)}${section(
    "dvbs_video_list",
    tv === null ? null : tv.join(""),
  )}${section("dvbs_radio_list", radio === null ? null : radio.join(""))}</LIST>`;
}

export function favXml({ groups = "", tv = [], radio = [] } = {}) {
  const section = (tag, inner) => (inner === null ? "" : `<${tag}>${inner}</${tag}>`);
  return `${DECLARATION}<LIST>${section("fav_group", groups)}${section("dvbs_video_list", tv === null ? null : tv.join(""))}${section(
    "dvbs_radio_list",
    radio === null ? null : radio.join(""),
  )}</LIST>`;
}

export const groupsXml = (names) => names.map((name, i) => `<fav favName="${name}" numble="${i + 1}"/>`).join("");

// Astra with the fixture channels' transponder (11362 H 22000) and a second one.
export const ASTRA = `<sat name="Astra" angle="19.2E" LNB="9750" LNB2="10600" selected="1"><TP freq="11362" symbolrate="22000" polar="H"/><TP freq="11494" symbolrate="22000" polar="H"/></sat>`;

// Documents in, format set, models rebuilt, flags cleared; `meta` becomes the adapter metadata.
export async function loadProject(page, { channel, fav = null, format = "velmora-xml", meta = null }) {
  await page.evaluate(
    ({ channel, fav, format, meta }) => {
      const { state, parseXml, setProjectFormat, rebuildModels, clearDirty } = W;
      state.diagnostics = null;
      state.channelDoc = channel === null ? null : parseXml(channel, "channel_list.xml");
      state.favDoc = fav ? parseXml(fav, "fav_list.xml") : null;
      state.channelFileName = "channel_list.xml";
      state.favFileName = fav ? "fav_list.xml" : "";
      state.source = { channel: "file", fav: fav ? "file" : null };
      setProjectFormat(format, "", meta);
      rebuildModels({ keepSelection: false });
      clearDirty();
    },
    { channel, fav, format, meta },
  );
}

// The converted formats' own export checks are tested with their formats; here they pass, or fail as told.
export function setContainerCheck(page, format, message = null) {
  return page.evaluate(
    ({ format, message }) =>
      W.registerContainerCheck(format, () => {
        if (message) throw new Error(message);
      }),
    { format, message },
  );
}

export const toastText = (page) =>
  page.evaluate(() => {
    const box = document.getElementById("toast");
    return box.classList.contains("show") ? box.textContent : null;
  });

// A pair with one finding of most kinds; see the comment on each element.
export function faultyPair() {
  const one = { name: "One", service_id: "100" };
  const shared = { name: "Shared", service_id: "103" };
  const channel = listXml({
    satellites: ASTRA.replace("</sat>", `<TP freq="11362" symbolrate="22000" polar="H"/></sat>`), // duplicate transponder
    groups: groupsXml(["News", "Sport"]),
    tv: [
      channelXml(one),
      channelXml(one), // duplicate technical channel
      channelXml({ name: "", service_id: "101" }), // empty name
      channelXml({ name: "Nowhere", service_id: "102", freq: "12000" }), // no transponder
      channelXml(shared),
    ],
  });
  const fav = favXml({
    groups: groupsXml(["News", "Sports"]), // differs from the main list's groups
    tv: [
      channelXml({ ...one, fav: "1" }),
      channelXml({ ...shared, fav: "2" }),
      channelXml({ ...one, fav: "1" }), // repeated inside group 1
      channelXml({ ...shared, fav: "1" }), // interleaved, and Shared is in two groups
      channelXml({ name: "Ghost", service_id: "999", fav: "2" }), // not in the main list
    ],
  });
  return { channel, fav };
}
