// Texts of the workspace's reports in the page's language.
import { L } from "./language.js";

const REPAIR_PARTS = [
  ["sections", "missing section(s) added", "قسم مفقود أضيف"],
  ["names", "blank name(s) filled", "اسم فارغ مُلئ"],
  ["satellites", "satellite position(s) restored", "موقع قمر استعيد"],
  ["transponders", "transponder value(s) restored", "قيمة ترددات استعيدت"],
  ["relinked", "channel(s) aligned to their transponder", "قناة حوذيت مع ترددها"],
  ["createdTp", "missing transponder(s) created", "تردد مفقود أنشئ"],
  ["favoriteLinks", "favorite record(s) relinked", "سجل مفضلة أعيد ربطه"],
  ["favoriteDuplicates", "repeated favorite record(s) removed", "سجل مفضلة مكرر أزيل"],
  ["groups", "favorite group(s) renumbered", "مجموعة مفضلة أعيد ترقيمها"],
];

// What a repair changed, as one line: "29 blank name(s) filled · 2 favorite record(s) relinked".
export function repairSummary(report) {
  return REPAIR_PARTS.filter(([field]) => report[field] > 0)
    .map(([field, en, ar]) => `${report[field]} ${L(en, ar)}`)
    .join(" · ");
}

// The repair's own line on the status bar, and its toast when it ran on request.
export function repairAppliedText(report) {
  const plural = report.total === 1 ? "" : "s";
  return L(`Automatic repair applied (${report.total} correction${plural})`, `تم تطبيق الإصلاح التلقائي (${report.total} تصحيح)`);
}

export function repairedToast(report) {
  const plural = report.total === 1 ? "" : "s";
  return L(`${report.total} recoverable issue${plural} repaired automatically`, `تم إصلاح ${report.total} مشكلة قابلة للإصلاح تلقائيًا`);
}

// Validation messages are the system's failure texts and stay English, whatever the page's language.
const VALIDATION = {
  noWorkspace: () => "The channel-list workspace is missing.",
  noSatelliteSection: () => "Satellite section is missing.",
  noTvSection: () => "TV service section is missing.",
  noRadioSection: () => "Radio service section is missing.",
  favoritesRequired: () => "Favorites XML is required for pair export.",
  noFavoriteGroupSection: () => "Favorites group section is missing.",
  noFavoriteTvSection: () => "Favorites TV section is missing.",
  sessionExpired: () => "The NSVC editing session expired; reopen the original NSVC file.",
  noSatellites: () => "No satellites are available for export.",
  invalidPosition: ({ name }) => `Satellite “${name}” has an invalid orbital position.`,
  invalidTransponder: ({ where, freq, symbolrate }) => `Invalid transponder under ${where}: ${freq} / ${symbolrate}.`,
  channelWithoutTp: ({ name }) => `Channel “${name}” is not connected to a transponder.`,
  emptyServiceName: ({ sid }) => `Service ${sid} has an empty name.`,
  noChannels: () => "No channels were found.",
  tooManyGroups: ({ holder, limit }) => `${holder} cannot safely represent more than ${limit} favorite groups.`,
  manyGroups: ({ count, compatibility }) =>
    `${count} favorite groups will be exported. Some older receivers may display only the first ${compatibility}, but Orvanta will not block the export.`,
  container: ({ message }) => message,
};

export function validationText({ id, params }) {
  return VALIDATION[id](params);
}

// Each finding's title and detail, from its id and parameters.
const FINDINGS = {
  duplicateTp: ({ satellite, tuning }) => [L("Duplicate transponder", "تردد مكرر"), `${satellite}: ${tuning}`],
  duplicateChannel: ({ name }) => [
    L("Duplicate technical channel in main list", "قناة تقنية مكررة في القائمة الرئيسية"),
    name +
      L(
        ". The receiver keeps one record per service: saving writes one of these records and leaves the others out of the file, and the open list then shows them removed.",
        ". يحتفظ الجهاز بسجل واحد لكل خدمة: يكتب الحفظ أحد هذه السجلات ويُسقط الباقي من الملف، ثم تظهر القائمة المفتوحة دونها.",
      ),
  ],
  emptyName: () => [L("Empty channel name", "اسم قناة فارغ"), L("A channel has no name.", "قناة بلا اسم.")],
  missingTp: ({ name }) => [L("Channel without matching TP", "قناة بلا تردد مطابق"), name],
  repeatedInGroup: ({ name, group }) => [
    L("Repeated channel inside the same favorite group", "قناة مكررة داخل مجموعة المفضلة نفسها"),
    L(
      `${name} appears more than once in Group ${group}. Receiver-safe export consolidates identical technical records; keep only one occurrence per group.`,
      `${name} تظهر أكثر من مرة في المجموعة ${group}. التصدير الآمن للجهاز يدمج السجلات التقنية المتطابقة؛ أبقِ ظهورًا واحدًا فقط لكل مجموعة.`,
    ),
  ],
  favoriteWithoutMain: ({ name }) => [L("Favorite not found in main list", "مفضلة غير موجودة في القائمة الرئيسية"), name],
  interleavedGroups: () => [
    L("Favorite groups are interleaved in the XML", "مجموعات المفضلة متداخلة في ملف XML"),
    L(
      "Export Device Pair will make every group contiguous while preserving the order inside each group.",
      "تصدير زوج الجهاز سيجعل كل مجموعة متصلة مع الحفاظ على الترتيب داخل كل مجموعة.",
    ),
  ],
  multiGroup: ({ count, storedMask }) => [
    L("Receiver bitmask multi-group memberships", "عضويات متعددة المجموعات بقناع بتات الجهاز"),
    L(`${count} channel service(s) appear in more than one favorite group. `, `${count} خدمة قناة تظهر في أكثر من مجموعة مفضلة. `) +
      (storedMask
        ? L("Their 32-bit NSVC favorite masks are rebuilt on export.", "يُعاد بناء أقنعة المفضلة NSVC ذات 32 بت عند التصدير.")
        : L(
            "Export combines them into one receiver record using a bitmask. The current receiver has one physical XML position for that shared channel, so fully independent order across those groups requires the factory V2 logic.",
            "يدمجها التصدير في سجل واحد للجهاز باستخدام قناع بتات. للجهاز الحالي موضع XML فعلي واحد لتلك القناة المشتركة، لذا يتطلب الترتيب المستقل تمامًا بين تلك المجموعات منطق المصنع V2.",
          )),
  ],
  pairGroups: () => [
    L("Favorite groups are not synchronized", "مجموعات المفضلة غير متزامنة"),
    L("Names, numbers or order differ between channel_list.xml and fav_list.xml.", "تختلف الأسماء أو الأرقام أو الترتيب بين channel_list.xml و fav_list.xml."),
  ],
  pairMarkers: ({ count }) => [
    L("Primary favorite markers need synchronization", "علامات المفضلة الأساسية تحتاج إلى مزامنة"),
    L(
      `${count} main channel record(s) need correction. Saving repairs the markers.`,
      `${count} سجل قناة رئيسي يحتاج إلى تصحيح. يصلح الحفظ العلامات.`,
    ),
  ],
  favoritesReordered: ({ count }) => [
    L("Saving moves favorite channels", "الحفظ ينقل قنوات مفضلة"),
    L(
      `${count} favorite channel(s) will change place in the main list when saved. The receiver lists favorites in main-list order, so the favorite channels take the favorite positions in the order of your groups; each position keeps its channel number.`,
      `ستتغير مواضع ${count} قناة مفضلة في القائمة الرئيسية عند الحفظ. يعرض الجهاز المفضلة بترتيب القائمة الرئيسية، لذا تأخذ القنوات المفضلة مواضع المفضلة بترتيب مجموعاتك؛ ويحتفظ كل موضع برقم قناته.`,
    ),
  ],
  chlAdapter: () => [
    L("CHL/BIN JSON Stream adapter active", "محول CHL/BIN JSON Stream نشط"),
    L(
      "Satellites, transponders, channels and embedded favorites will export in the original concatenated JSON structure. Favorite order is independent from main channel order.",
      "ستُصدَّر الأقمار والترددات والقنوات والمفضلة المضمنة ببنية JSON المتسلسلة الأصلية. ترتيب المفضلة مستقل عن ترتيب القنوات الرئيسية.",
    ),
  ],
  chlUnresolved: ({ count }) => [
    L("Unresolved favorite references", "مراجع مفضلة غير محلولة"),
    L(
      `${count} favorite reference(s) do not resolve to a main channel. Export preserves the original reference, but manual correction is recommended.`,
      `${count} مرجع مفضلة لا يشير إلى قناة رئيسية. يحافظ التصدير على المرجع الأصلي، لكن يُنصح بالتصحيح اليدوي.`,
    ),
  ],
  chlAmbiguous: ({ count }) => [
    L("Ambiguous favorite references", "مراجع مفضلة ملتبسة"),
    L(
      `${count} favorite item(s) match more than one channel using TPIndex-SID. The original reference is preserved.`,
      `${count} عنصر مفضلة يطابق أكثر من قناة باستخدام TPIndex-SID. يُحفظ المرجع الأصلي.`,
    ),
  ],
  nsvcAdapter: () => [
    L("NSVC SQLite adapter active", "محول NSVC SQLite نشط"),
    L(
      "The original database structure, unknown tables, DVB text prefixes, LNB data and 32 favorite groups are preserved while supported channel data is edited.",
      "تُحفظ بنية قاعدة البيانات الأصلية والجداول غير المعروفة وبادئات نصوص DVB وبيانات LNB و32 مجموعة مفضلة أثناء تحرير بيانات القنوات المدعومة.",
    ),
  ],
  leftOut: ({ fileName, name, type, sid, freq, angle, lcn, keptName }) => [
    L(`Left out of ${fileName}`, `أُسقطت من ${fileName}`),
    L(
      `${name} (${type === "radio" ? "radio" : "TV"}, SID ${sid}, ${freq} MHz, ${angle}, #${lcn}) repeats the service of “${keptName}”; the receiver keeps one record per service, so the saved file holds that one only.`,
      `${name} (SID ${sid}، ${freq} MHz، ${angle}، #${lcn}) يكرر خدمة “${keptName}”؛ يحتفظ الجهاز بسجل واحد لكل خدمة، لذا يحتوي الملف المحفوظ على ذلك السجل فقط.`,
    ),
  ],
  channelOnly: () => [
    L("Channel-only workspace", "مساحة عمل للقنوات فقط"),
    L(
      "No favorites file is loaded. Channel editing and saving are available; create or open Favorites when needed.",
      "لم يتم تحميل ملف مفضلة. تحرير القنوات وحفظها متاحان؛ أنشئ المفضلة أو افتحها عند الحاجة.",
    ),
  ],
  validationError: (message) => [L("Structure validation error", "خطأ في التحقق من البنية"), validationText(message)],
  validationWarning: (message) => [L("Format warning", "تحذير في الصيغة"), validationText(message)],
  noIssues: () => [
    L("No structural issues found", "لم يتم العثور على مشكلات في البنية"),
    L("Both XML files are valid and ready to save as they are shown.", "ملفا XML صالحان وجاهزان للحفظ كما يظهران."),
  ],
};

// A finding as the page shows it: {severity, title, detail, code}.
export function findingText({ severity, id, params, code }) {
  const [title, detail] = FINDINGS[id](params);
  return { severity, title, detail, code };
}
