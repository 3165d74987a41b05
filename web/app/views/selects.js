// The satellite and transponder choice boxes of the list views, refilled after every rebuild.
import { state } from "../workspace/state.js";
import { attr, uid } from "../workspace/helpers.js";
import { L } from "../commands/language.js";

// The channel table's filters: type, chosen satellite and transponder (element ids, or "all"), search
// text and display sort.
export const channelFilter = { type: "tv", sat: "all", tp: "all", search: "", sort: "original" };

function fillSelect(box, options, chosen) {
  box.replaceChildren(...options.map(({ value, text }) => new Option(text, value)));
  box.value = chosen;
}

// The earlier choice when it is still offered, else the fallback.
function keptChoice(box, options, fallback) {
  return options.some((option) => option.value === box.value) ? box.value : fallback;
}

export function populateAllSelects() {
  const satOptions = state.satellites.map((sat) => ({ value: sat.uid, text: `${sat.name} · ${sat.angle}` }));
  const withAll = [{ value: "all", text: L("All satellites", "كل الأقمار") }, ...satOptions];
  for (const id of ["channelSatFilter", "favSatFilter"]) {
    const box = document.getElementById(id);
    if (box) fillSelect(box, withAll, keptChoice(box, withAll, "all"));
  }
  const channelSat = document.getElementById("channelSatFilter");
  if (channelSat) channelFilter.sat = channelSat.value;
  const tpSatBox = document.getElementById("tpSatSelect");
  if (tpSatBox) {
    const current = state.selectedSatellite?.uid;
    const chosen = satOptions.some((option) => option.value === current)
      ? current
      : keptChoice(tpSatBox, satOptions, satOptions[0]?.value ?? "");
    fillSelect(tpSatBox, satOptions, chosen);
  }
  updateChannelTpSelect();
}

export function updateChannelTpSelect() {
  const sat = channelFilter.sat === "all" ? null : state.satellites.find((s) => s.uid === channelFilter.sat);
  const options = [
    { value: "all", text: L("All transponders", "كل الترددات") },
    ...(sat?.tps ?? []).map((tp) => ({
      value: uid(tp, "tp"),
      text: `${attr(tp, "freq")} ${attr(tp, "polar")} · SR ${attr(tp, "symbolrate")}`,
    })),
  ];
  if (!options.some((option) => option.value === channelFilter.tp)) channelFilter.tp = "all";
  const box = document.getElementById("channelTpFilter");
  if (box) fillSelect(box, options, channelFilter.tp);
}
