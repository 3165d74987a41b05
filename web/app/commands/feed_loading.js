// Transponder feeds: loading one from a file, a provider or the published satellites list, and adding
// its new transponders to the main list in one undo step.
import { state } from "../workspace/state.js";
import { L } from "./language.js";
import { page } from "./port.js";
import { fetchDataSource, fetchOpenPli } from "./host_api.js";
import { recordStep } from "../workspace/history.js";
import { markDirty, rebuildModels } from "../workspace/models.js";
import { addFeedTransponders, matchFeedRecords, setFeedRecords } from "../workspace/tp_feeds.js";
import { adapters } from "../workspace/page_scripts.js";
import { formatSteps } from "./format_table.js";

export async function loadTpFeedFile(file) {
  const records = adapters().parseManualTpFeed(await file.text(), file.name);
  if (!records.length) throw new Error(L("No valid transponder rows were found.", "لم يتم العثور على صفوف ترددات صالحة."));
  setFeedRecords(records, file.name);
  page.navigate("sources");
  page.notify(L(`${records.length} transponder record(s) loaded`, `تم تحميل ${records.length} سجل تردد`));
}

export async function fetchLiveTpFeed({ url, key, satellite }) {
  if (!url) return void page.notify(L("Enter the approved HTTPS feed URL first", "أدخل أولاً رابط HTTPS المعتمد للمصدر"), 5000);
  page.status(() => L("Fetching live satellite update feed…", "جارٍ جلب مصدر تحديث الأقمار المباشر…"), "busy");
  try {
    const reply = await fetchDataSource({ url, key, satellite });
    if (reply.ok !== true) throw new Error(reply.error || L("The live feed could not be loaded.", "تعذر تحميل المصدر المباشر."));
    const records = adapters().parseManualTpFeed(String(reply.content ?? ""), reply.name || "live-feed.json");
    if (!records.length) {
      throw new Error(L("The provider responded, but no supported TP records were found.", "استجاب المزود، لكن لم يتم العثور على سجلات ترددات مدعومة."));
    }
    setFeedRecords(records, `Live · ${reply.host || "provider"}${satellite ? ` · ${satellite}` : ""}`);
    page.notify(L(`${records.length} live transponder record(s) loaded`, `تم تحميل ${records.length} سجل تردد مباشر`));
    page.status(() => L("Live feed loaded. Review changes before applying them.", "تم تحميل المصدر المباشر. راجع التغييرات قبل تطبيقها."));
  } catch (error) {
    page.notify(error.message, 7000);
    page.status(() => L("Live feed failed. Check the provider URL, key and response schema.", "فشل المصدر المباشر. تحقق من رابط المزود والمفتاح وبنية الرد."), "error");
  }
}

export async function fetchOpenPliFeed(angle) {
  if (!angle) return void page.notify(L("Open a channel list and choose a satellite first", "افتح قائمة قنوات واختر قمراً أولاً"), 5000);
  page.status(() => L(`Fetching OpenPLi transponders for ${angle}…`, `جارٍ جلب ترددات OpenPLi للموقع ${angle}…`), "busy");
  try {
    const reply = await fetchOpenPli();
    if (reply.ok !== true) throw new Error(reply.error || L("OpenPLi data could not be loaded.", "تعذر تحميل بيانات OpenPLi."));
    const records = adapters().parseOpenPliSatellitesXml(String(reply.content ?? ""), angle);
    if (!records.length) throw new Error(L(`OpenPLi did not return transponders for ${angle}.`, `لم يُرجع OpenPLi ترددات للموقع ${angle}.`));
    const sat = state.satellites.find((model) => model.angle.toUpperCase() === angle.toUpperCase());
    if (sat) for (const record of records) Object.assign(record, { satellite: sat.name, angle: sat.angle });
    setFeedRecords(records, `OpenPLi · ${sat?.name || angle}`);
    page.navigate("sources");
    page.notify(L(`${records.length} OpenPLi transponder(s) loaded`, `تم تحميل ${records.length} تردد من OpenPLi`));
    page.status(() => L("OpenPLi feed loaded. Review new TPs before applying them.", "تم تحميل مصدر OpenPLi. راجع الترددات الجديدة قبل تطبيقها."));
  } catch (error) {
    page.notify(error.message, 7000);
    page.status(() => L("OpenPLi fetch failed. Check the internet connection and try again.", "فشل جلب OpenPLi. تحقق من الاتصال بالإنترنت وحاول مرة أخرى."), "error");
  }
}

export async function applyTpFeed() {
  const fresh = matchFeedRecords(state.dataSourceRecords).records.filter((record) => record.sat && !record.exists);
  if (!fresh.length) return void page.notify(L("No new transponders to apply", "لا توجد ترددات جديدة لتطبيقها"));
  const confirmed = await page.confirm(
    L("Apply transponder updates", "تطبيق تحديثات الترددات"),
    L(
      `Add ${fresh.length} new transponder(s) to the current project? Existing TPs, channels, favorites and order will not be changed.`,
      `إضافة ${fresh.length} تردد جديد إلى المشروع الحالي؟ لن تتغير الترددات والقنوات والمفضلة والترتيب الحالية.`,
    ),
    { okLabel: L("Add new TPs", "إضافة الترددات الجديدة"), cancelLabel: L("Cancel", "إلغاء"), primary: true },
  );
  if (!confirmed) return;
  recordStep(() => L("Apply transponder feed", "تطبيق مصدر الترددات"), () => addFeedTransponders(fresh, formatSteps().linkNewTransponder));
  const source = state.dataSourceFileName;
  markDirty("channel", () => L(`${fresh.length} transponder(s) added from ${source}`, `أضيف ${fresh.length} تردد من ${source}`));
  rebuildModels();
  page.notify(L(`${fresh.length} new transponder(s) added. Review and export when ready.`, `أضيف ${fresh.length} تردد جديد. راجع وصدّر عند الجاهزية.`));
}
