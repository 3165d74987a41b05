// The Data Sources view: the feed sources, the satellite to fetch for, the provider fields kept between
// sessions (never the key), and the preview of a loaded feed against the open list.
import { state } from "../workspace/state.js";
import { esc } from "./markup.js";
import { onWorkspace } from "../workspace/events.js";
import { matchFeedRecords } from "../workspace/tp_feeds.js";
import { L, plural } from "../commands/language.js";
import { applyTpFeed, fetchLiveTpFeed, fetchOpenPliFeed, loadTpFeedFile } from "../commands/feed_loading.js";
import { toast, whileBusy } from "./feedback.js";
import { VirtualList } from "./virtual_list.js";
import { registerView } from "./navigation.js";
import { storeJson, storedJson } from "../commands/local_store.js";

const byId = (id) => document.getElementById(id);
const SETTINGS_KEY = "orv-live-source";
const PREVIEW_ROWS = 1000;

function populateOpenPliSatelliteSelect() {
  const select = byId("openPliSatelliteSelect");
  const earlier = select.value;
  if (!state.satellites.length) {
    select.innerHTML = `<option value="">${esc(L("Open a channel list first", "افتح قائمة قنوات أولاً"))}</option>`;
    select.disabled = true;
    return;
  }
  select.disabled = false;
  select.innerHTML = state.satellites.map((sat) => `<option value="${esc(sat.angle)}">${esc(`${sat.name} · ${sat.angle}`)}</option>`).join("");
  const angles = new Set(state.satellites.map((sat) => sat.angle));
  if (angles.has(earlier)) select.value = earlier;
  else if (state.selectedSatellite && angles.has(state.selectedSatellite.angle)) select.value = state.selectedSatellite.angle;
  else select.selectedIndex = 0;
}

function statusWords(record) {
  if (record.nearMatch) return L("Near match — kept existing", "تطابق قريب — أُبقي الموجود");
  if (record.exists) return L("Already exists", "موجود مسبقاً");
  if (record.sat) return L("New TP", "تردد جديد");
  return L("Satellite not matched", "القمر غير مطابق");
}

function previewRow(record) {
  const name = record.sat?.name || record.satellite || L("Unknown satellite", "قمر غير معروف");
  const angle = record.angle || record.sat?.angle || "—";
  const details = [`SR ${record.symbolrate}`, record.system, record.modulation, statusWords(record)].filter(Boolean).join(" · ");
  return (
    `<div class="source-preview-row ${record.exists ? "exists" : "new"}">` +
    `<b>${esc(name)}</b><span>${esc(angle)}</span><span>${record.freq}</span><span>${esc(record.polar)}</span>` +
    `<small>${esc(details)}</small></div>`
  );
}

let preview = null;

export function renderDataSources() {
  populateOpenPliSatelliteSelect();
  preview ??= new VirtualList(byId("sourcePreviewScroller"), byId("sourcePreviewList"), { pitch: 44, renderRow: previewRow });
  const apply = byId("applyTpFeedBtn");
  if (!state.dataSourceRecords.length) {
    byId("sourcePreviewTitle").textContent = L("No update feed loaded", "لم يتم تحميل مصدر تحديث");
    byId("sourcePreviewSummary").textContent = L("0 records", "0 سجل");
    preview.showMessage(`<p class="source-empty">${esc(
      L(
        "Choose an OpenPLi satellite, import JSON/CSV, or fetch a configured live feed to compare transponders.",
        "اختر قمراً من OpenPLi، أو استورد JSON/CSV، أو اجلب مصدراً مباشراً مهيأً لمقارنة الترددات.",
      ),
    )}</p>`);
    apply.disabled = true;
    return;
  }
  const { records, counts } = matchFeedRecords(state.dataSourceRecords);
  byId("sourcePreviewTitle").textContent = state.dataSourceFileName || L("Update feed", "مصدر التحديث");
  byId("sourcePreviewSummary").textContent = L(
    `${records.length} ${plural(records.length, "record", "records")} · ${counts.new} new · ${counts.existing} existing/near · ${counts.unmatched} unmatched ${plural(counts.unmatched, "satellite", "satellites")}`,
    `${records.length} سجل · ${counts.new} جديد · ${counts.existing} موجود/قريب · ${counts.unmatched} أقمار غير مطابقة`,
  );
  preview.show(records.slice(0, PREVIEW_ROWS));
  apply.disabled = counts.new === 0;
}

function saveLiveSourceSettings() {
  storeJson(SETTINGS_KEY, { url: byId("liveSourceUrl")?.value ?? "", satellite: byId("liveSourceSatellite")?.value ?? "" });
}

function loadLiveSourceSettings() {
  const stored = storedJson(SETTINGS_KEY) ?? {};
  byId("liveSourceUrl").value = typeof stored.url === "string" ? stored.url : "";
  byId("liveSourceSatellite").value = typeof stored.satellite === "string" ? stored.satellite : "";
}

const whileFetching = (button, label, fetch) => whileBusy(button, L("Fetching…", "جارٍ الجلب…"), label, fetch);

function bindSources() {
  const picker = byId("dataSourceFallbackInput");
  byId("importTpFeedBtn").addEventListener("click", () => {
    try {
      picker.value = "";
      picker.click();
    } catch (error) {
      toast(error.message, 4500);
    }
  });
  picker.addEventListener("change", async () => {
    const file = picker.files?.[0];
    if (!file) return;
    try {
      await loadTpFeedFile(file);
    } catch (error) {
      toast(error.message, 6000);
    }
  });
  byId("applyTpFeedBtn").addEventListener("click", () => applyTpFeed());
  const openPli = byId("fetchOpenPliBtn");
  openPli.addEventListener("click", () => {
    const angle = byId("openPliSatelliteSelect").value;
    if (!angle) return fetchOpenPliFeed(angle);
    return whileFetching(openPli, () => L("Fetch OpenPLi TPs", "جلب ترددات OpenPLi"), () => fetchOpenPliFeed(angle));
  });
  const live = byId("fetchLiveSourceBtn");
  live.addEventListener("click", () => {
    const field = (id) => byId(id).value.trim();
    const fields = { url: field("liveSourceUrl"), key: field("liveSourceKey"), satellite: field("liveSourceSatellite") };
    if (!fields.url) return fetchLiveTpFeed(fields);
    saveLiveSourceSettings();
    return whileFetching(live, () => L("Fetch Live Feed", "جلب المصدر المباشر"), () => fetchLiveTpFeed(fields));
  });
  for (const id of ["liveSourceUrl", "liveSourceKey", "liveSourceSatellite"]) byId(id).addEventListener("change", saveLiveSourceSettings);
  loadLiveSourceSettings();
}

bindSources();
registerView("sources", renderDataSources);
onWorkspace("feed-changed", renderDataSources);
onWorkspace("workspace-reset", renderDataSources);
