// Pages with the validation, repair and diagnostics functions at hand (as window.W), and small lists to feed them.
import { ASTRA, channelXml, favXml, groupsXml, listXml } from "../support/xml_lists.mjs";
import { openWorkspacePage } from "./workspace_fixture.mjs";

// `passChecks` lets both converted formats' own export checks pass from the start.
export async function openDiagnosticsPage(context, url, { passChecks = false, ...options } = {}) {
  const page = await openWorkspacePage(context, url, options);
  if (passChecks) await passContainerChecks(page);
  return page;
}

export async function passContainerChecks(page) {
  await setContainerCheck(page, "chl-json-stream");
  await setContainerCheck(page, "nsvc-sqlite");
}

// The converted formats' own export checks are tested with their formats; here they pass, or fail as told.
export function setContainerCheck(page, format, message = null) {
  return page.evaluate(
    ({ format, message }) =>
      Object.assign(W.formatSteps(format), {
        checkContainer() {
          if (message) throw new Error(message);
        },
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
