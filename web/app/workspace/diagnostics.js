// Every finding about the open lists, with its severity, for the Diagnostics view.
import { state } from "./state.js";
import { attr, int, L } from "./helpers.js";
import { expectedMainFavoriteMarkers } from "./favorites.js";
import { favoriteOccurrence } from "./favorite_matching.js";
import { validateDocuments } from "./validation.js";
import { favoriteGroupNodes, isBlank, satelliteNodes, transponderNodes } from "./list_nodes.js";

function finding(severity, title, detail, code) {
  return { severity, title, detail, code };
}

const tuningTexts = (node) => [attr(node, "freq"), attr(node, "symbolrate"), attr(node, "polar")];

function duplicateTransponders() {
  const found = [];
  for (const sat of satelliteNodes()) {
    const seen = new Set();
    for (const tp of transponderNodes(sat)) {
      const texts = tuningTexts(tp);
      const key = texts.join("|");
      if (!seen.has(key)) {
        seen.add(key);
        continue;
      }
      found.push(
        finding(
          "warning",
          L("Duplicate transponder", "تردد مكرر"),
          `${attr(sat, "name")}: ${texts.join(" / ")}`,
          attr(sat, "angle"),
        ),
      );
    }
  }
  return found;
}

function duplicateChannels(models) {
  const found = [];
  const seen = new Set();
  for (const model of models) {
    if (!seen.has(model.key)) {
      seen.add(model.key);
      continue;
    }
    found.push(
      finding(
        "warning",
        L("Duplicate technical channel in main list", "قناة تقنية مكررة في القائمة الرئيسية"),
        model.name +
          L(
            ". Only one canonical copy will carry the primary favorite marker; the main order and LCN are preserved.",
            ". نسخة أساسية واحدة فقط ستحمل علامة المفضلة الأساسية؛ يُحفظ ترتيب القائمة الرئيسية وأرقام LCN.",
          ),
        `${model.angle} ${model.freq} SID ${model.sid}`,
      ),
    );
  }
  return found;
}

function emptyNames(models) {
  return models
    .filter((model) => isBlank(model.name))
    .map((model) => finding("error", L("Empty channel name", "اسم قناة فارغ"), L("A channel has no name.", "قناة بلا اسم."), model.key));
}

// Exact texts against the first satellite of the channel's angle, as the receiver matches them.
function channelsWithoutTp(models) {
  const tuningsByAngle = new Map();
  for (const sat of satelliteNodes()) {
    const angle = attr(sat, "angle");
    if (tuningsByAngle.has(angle)) continue;
    tuningsByAngle.set(angle, new Set(transponderNodes(sat).map((tp) => tuningTexts(tp).join("|"))));
  }
  return models
    .filter((model) => !tuningsByAngle.get(model.angle)?.has(`${model.freq}|${model.sr}|${model.polar}`))
    .map((model) =>
      finding(
        "warning",
        L("Channel without matching TP", "قناة بلا تردد مطابق"),
        model.name,
        `${model.angle} ${[model.freq, model.sr, model.polar].join("/")}`,
      ),
    );
}

function sameGroupRepeats(favorites) {
  const found = [];
  const seen = new Set();
  for (const model of favorites) {
    const occurrence = favoriteOccurrence(model.fav, model.key, model.node);
    if (!seen.has(occurrence)) {
      seen.add(occurrence);
      continue;
    }
    found.push(
      finding(
        "warning",
        L("Repeated channel inside the same favorite group", "قناة مكررة داخل مجموعة المفضلة نفسها"),
        L(
          `${model.name} appears more than once in Group ${model.fav}. Receiver-safe export consolidates identical technical records; keep only one occurrence per group.`,
          `${model.name} تظهر أكثر من مرة في المجموعة ${model.fav}. التصدير الآمن للجهاز يدمج السجلات التقنية المتطابقة؛ أبقِ ظهورًا واحدًا فقط لكل مجموعة.`,
        ),
        `GROUP ${model.fav}`,
      ),
    );
  }
  return found;
}

function favoritesWithoutMain(favorites) {
  return favorites
    .filter((model) => !state.mainModelsByKey.has(model.key))
    .map((model) =>
      finding(
        "warning",
        L("Favorite not found in main list", "مفضلة غير موجودة في القائمة الرئيسية"),
        model.name,
        `Group ${model.fav} · ${model.angle} ${model.freq} SID ${model.sid}`,
      ),
    );
}

// At most one per list: a record whose group number is below the one before it.
function interleavedLists(favorites) {
  const found = [];
  for (const type of ["tv", "radio"]) {
    let previous = -Infinity;
    for (const model of favorites) {
      if (model.type !== type) continue;
      const number = int(model.fav);
      if (number < previous) {
        found.push(
          finding(
            "warning",
            L("Favorite groups are interleaved in the XML", "مجموعات المفضلة متداخلة في ملف XML"),
            L(
              "Export Device Pair will make every group contiguous while preserving the order inside each group.",
              "تصدير زوج الجهاز سيجعل كل مجموعة متصلة مع الحفاظ على الترتيب داخل كل مجموعة.",
            ),
            "FAV ORDER",
          ),
        );
        break;
      }
      previous = number;
    }
  }
  return found;
}

function multiGroupKeys() {
  let count = 0;
  for (const groups of state.favMembershipIndex.values()) if (groups.length > 1) count++;
  return count;
}

function multiGroupFinding(count) {
  const how =
    state.format === "nsvc-sqlite"
      ? L("Their 32-bit NSVC favorite masks are rebuilt on export.", "يُعاد بناء أقنعة المفضلة NSVC ذات 32 بت عند التصدير.")
      : L(
          "Export combines them into one receiver record using a bitmask. The current receiver has one physical XML position for that shared channel, so fully independent order across those groups requires the factory V2 logic.",
          "يدمجها التصدير في سجل واحد للجهاز باستخدام قناع بتات. للجهاز الحالي موضع XML فعلي واحد لتلك القناة المشتركة، لذا يتطلب الترتيب المستقل تمامًا بين تلك المجموعات منطق المصنع V2.",
        );
  return finding(
    "good",
    L("Receiver bitmask multi-group memberships", "عضويات متعددة المجموعات بقناع بتات الجهاز"),
    L(
      `${count} channel service(s) appear in more than one favorite group. `,
      `${count} خدمة قناة تظهر في أكثر من مجموعة مفضلة. `,
    ) + how,
    "MULTI-GROUP",
  );
}

function groupsDiffer() {
  const main = favoriteGroupNodes(state.channelDoc);
  const favorites = favoriteGroupNodes(state.favDoc);
  if (main.length !== favorites.length) return true;
  return main.some(
    (group, i) =>
      attr(group, "favName") !== attr(favorites[i], "favName") || attr(group, "numble") !== attr(favorites[i], "numble"),
  );
}

function markersOutOfStep() {
  let count = 0;
  for (const [node, value] of expectedMainFavoriteMarkers().expected) if (attr(node, "fav", "0") !== value) count++;
  return count;
}

function pairFindings() {
  const found = [];
  if (groupsDiffer()) {
    found.push(
      finding(
        "warning",
        L("Favorite groups are not synchronized", "مجموعات المفضلة غير متزامنة"),
        L(
          "Names, numbers or order differ between channel_list.xml and fav_list.xml.",
          "تختلف الأسماء أو الأرقام أو الترتيب بين channel_list.xml و fav_list.xml.",
        ),
        "PAIR GROUPS",
      ),
    );
  }
  const markers = markersOutOfStep();
  if (markers > 0) {
    found.push(
      finding(
        "warning",
        L("Primary favorite markers need synchronization", "علامات المفضلة الأساسية تحتاج إلى مزامنة"),
        L(
          `${markers} main channel record(s) need correction. Export repairs the markers without changing main-list order or LCN.`,
          `${markers} سجل قناة رئيسي يحتاج إلى تصحيح. يصلح التصدير العلامات دون تغيير ترتيب القائمة الرئيسية أو LCN.`,
        ),
        "PAIR PRIMARY",
      ),
    );
  }
  return found;
}

function chlFindings(issues, favorites) {
  issues.unshift(
    finding(
      "good",
      L("CHL/BIN JSON Stream adapter active", "محول CHL/BIN JSON Stream نشط"),
      L(
        "Satellites, transponders, channels and embedded favorites will export in the original concatenated JSON structure. Favorite order is independent from main channel order.",
        "ستُصدَّر الأقمار والترددات والقنوات والمفضلة المضمنة ببنية JSON المتسلسلة الأصلية. ترتيب المفضلة مستقل عن ترتيب القنوات الرئيسية.",
      ),
      "ROUND-TRIP",
    ),
  );
  const missing = favorites.filter((model) => attr(model.node, "orv_missing") === "1").length;
  if (missing > 0) {
    issues.unshift(
      finding(
        "warning",
        L("Unresolved favorite references", "مراجع مفضلة غير محلولة"),
        L(
          `${missing} favorite reference(s) do not resolve to a main channel. Export preserves the original reference, but manual correction is recommended.`,
          `${missing} مرجع مفضلة لا يشير إلى قناة رئيسية. يحافظ التصدير على المرجع الأصلي، لكن يُنصح بالتصحيح اليدوي.`,
        ),
        "CHL REF",
      ),
    );
  }
  const ambiguous = favorites.filter((model) => model.node.hasAttribute("orv_ambiguous")).length;
  if (ambiguous > 0) {
    issues.push(
      finding(
        "warning",
        L("Ambiguous favorite references", "مراجع مفضلة ملتبسة"),
        L(
          `${ambiguous} favorite item(s) match more than one channel using TPIndex-SID. The original reference is preserved.`,
          `${ambiguous} عنصر مفضلة يطابق أكثر من قناة باستخدام TPIndex-SID. يُحفظ المرجع الأصلي.`,
        ),
        "CHL REF",
      ),
    );
  }
}

function nsvcFinding() {
  return finding(
    "good",
    L("NSVC SQLite adapter active", "محول NSVC SQLite نشط"),
    L(
      "The original database structure, unknown tables, DVB text prefixes, LNB data and 32 favorite groups are preserved while supported channel data is edited.",
      "تُحفظ بنية قاعدة البيانات الأصلية والجداول غير المعروفة وبادئات نصوص DVB وبيانات LNB و32 مجموعة مفضلة أثناء تحرير بيانات القنوات المدعومة.",
    ),
    "ROUND-TRIP",
  );
}

// The services the last receiver-safe save wrote once although the list holds them more than once.
function savedOmissionFindings() {
  const omitted = state.savedOmissions;
  if (!omitted) return [];
  return omitted.services.map((service) =>
    finding(
      "warning",
      L(`Left out of ${omitted.fileName}`, `أُسقطت من ${omitted.fileName}`),
      L(
        `${service.name} (${service.type === "radio" ? "radio" : "TV"}, SID ${service.sid}, ${service.freq} MHz, ${service.angle}, #${service.lcn}) repeats the service of “${service.keptName}”; the receiver keeps one record per service, so the saved file holds that one only.`,
        `${service.name} (SID ${service.sid}، ${service.freq} MHz، ${service.angle}، #${service.lcn}) يكرر خدمة “${service.keptName}”؛ يحتفظ الجهاز بسجل واحد لكل خدمة، لذا يحتوي الملف المحفوظ على ذلك السجل فقط.`,
      ),
      "SAVED FILE",
    ),
  );
}

// The diagnostics result of the current lists; the models must be current.
export function collectDiagnostics() {
  const mains = state.tv.concat(state.radio);
  const favorites = state.favChannels;
  const counted = {
    duplicateTp: duplicateTransponders(),
    duplicateChannels: duplicateChannels(mains),
    emptyNames: emptyNames(mains),
    missingTp: channelsWithoutTp(mains),
    sameGroupDuplicates: sameGroupRepeats(favorites),
    unmatchedFav: favoritesWithoutMain(favorites),
    interleavedGroups: interleavedLists(favorites),
  };
  const issues = Object.values(counted).flat();

  if (!state.favDoc) {
    issues.push(
      finding(
        "good",
        L("Channel-only workspace", "مساحة عمل للقنوات فقط"),
        L(
          "No favorites file is loaded. Channel editing and saving are available; create or open Favorites when needed.",
          "لم يتم تحميل ملف مفضلة. تحرير القنوات وحفظها متاحان؛ أنشئ المفضلة أو افتحها عند الحاجة.",
        ),
        "CHANNEL ONLY",
      ),
    );
  }
  const multiGroup = multiGroupKeys();
  if (multiGroup > 0) issues.push(multiGroupFinding(multiGroup));
  if (state.favDoc && !state.embeddedFavorites) issues.push(...pairFindings());
  if (state.format === "chl-json-stream") chlFindings(issues, favorites);
  if (state.format === "nsvc-sqlite") issues.unshift(nsvcFinding());
  issues.push(...savedOmissionFindings());

  const validation = validateDocuments();
  for (const error of validation.errors) {
    issues.unshift(finding("error", L("Structure validation error", "خطأ في التحقق من البنية"), error, "Structure"));
  }
  for (const warning of validation.warnings) {
    issues.push(finding("warning", L("Format warning", "تحذير في الصيغة"), warning, "Structure"));
  }
  if (issues.length === 0) {
    issues.push(
      finding(
        "good",
        L("No structural issues found", "لم يتم العثور على مشكلات في البنية"),
        L(
          "Both XML files are valid and ready to export with independent favorite ordering.",
          "ملفا XML صالحان وجاهزان للتصدير مع ترتيب مستقل للمفضلة.",
        ),
        "PASS",
      ),
    );
  }

  const counts = Object.fromEntries(Object.entries(counted).map(([name, list]) => [name, list.length]));
  return { issues, ...counts, multiGroup, errors: validation.errors.length };
}
