// Saving and exporting a Velmora XML pair, always in its receiver-safe form.
import { state } from "../workspace/state.js";
import { L, plural } from "./language.js";
import { markDirty, rebuildModels, sameProject, savePoint, unchangedSince } from "../workspace/models.js";
import { recordStep } from "../workspace/history.js";
import { markPairSaved } from "../workspace/documents.js";
import { adoptWrittenMainList, preparingDevicePair, recordSaveOmissions } from "../workspace/receiver_pair.js";
import { analyseWorkspace } from "../workspace/diagnostics.js";
import { page } from "./port.js";
import { openingPairSaveDialogs, openingSaveDialog } from "./platform_texts.js";
import { pause } from "./host.js";
import { adoptName, inSteps, leftOutLine, making, proposedName, requireValid, savedDone, writeXml, writtenText } from "./save_steps.js";
import { textCheck } from "./checked_text.js";
import { listSnapshotting, openListSnapshotting } from "../workspace/list_snapshot.js";
import { rememberSavedCopy } from "../workspace/saved_copy.js";
import { reviewSave } from "./save_review.js";

// The open main list becomes the list as written, as one undo step, so that the views show what the
// receiver gets and undo can still go back to the list as it was before the save.
function showWritten(prepared) {
  recordStep(() => L("Main list as saved for the receiver", "القائمة الرئيسية كما حُفظت للجهاز"), () => adoptWrittenMainList(prepared), (changed) => changed > 0);
  rebuildModels();
}

// What the receiver-safe preparation itself changes, for the review.
function preparedNote(prepared) {
  if (!prepared) return "";
  const moved = prepared.movedFavorites;
  const left = prepared.leftOut.length;
  const parts = [];
  if (moved) {
    parts.push(
      L(
        `${moved} favorite channel(s) change place: the receiver lists favorites in main-list order, so they take the favorite positions in the order of your groups, each position keeping its channel number.`,
        `تتغير مواضع ${moved} قناة مفضلة: يعرض الجهاز المفضلة بترتيب القائمة الرئيسية، فتأخذ مواضع المفضلة بترتيب مجموعاتك، ويحتفظ كل موضع برقم قناته.`,
      ),
    );
  }
  if (left) {
    parts.push(
      L(
        `${left} duplicate service record(s) are left out: the receiver keeps one record per service.`,
        `يُسقط ${left} سجل خدمة مكرر: يحتفظ الجهاز بسجل واحد لكل خدمة.`,
      ),
    );
  }
  return parts.join(" ");
}

// The main list as it will be written, as plain data, in steps: the open list from its models, which hold
// what the file will and are taken at once; a prepared copy from its document, which nothing else changes.
const writtenSnapshot = (doc) =>
  inSteps(doc === state.channelDoc ? openListSnapshotting({ fromMasks: true }) : listSnapshotting({ channelDoc: doc }));

const preparingPair = () => L("Preparing the receiver-safe pair…", "جارٍ تجهيز الزوج الآمن للجهاز…");

// The receiver-safe pair, prepared a step at a time so that the page draws between the steps. An edit
// made meanwhile would leave the two files out of step: the save then stops before writing anything.
async function preparedPair() {
  await making(preparingPair());
  const start = savePoint();
  const prepared = await inSteps(preparingDevicePair({ checkText: textCheck }));
  if (!unchangedSince(start)) {
    throw new Error(L("the lists changed while the save was being prepared; nothing was written", "تغيّرت القوائم أثناء تجهيز الحفظ؛ لم يُكتب شيء"));
  }
  return prepared;
}

// `format` is the format table's entry, whose checks the validation runs.
export async function saveXmlProject(format) {
  const prepared = state.favDoc ? await preparedPair() : null;
  if (prepared && (prepared.membershipChanges || prepared.duplicatesRemoved || prepared.movedFavorites)) {
    markDirty("both", () => L("Receiver-safe pair prepared before save", "تم تجهيز الزوج الآمن للجهاز قبل الحفظ"));
  }
  // What the files will hold: a change made from here on (during the review or a dialog) stays unsaved.
  const point = savePoint();
  // The checks of a long list are a task of their own, apart from the preparation's last step and from
  // the views' redrawing.
  await pause();
  rebuildModels();
  await pause();
  requireValid(format);
  const doc = prepared?.channelDoc ?? state.channelDoc;
  const channelText = prepared?.checkedChannel ?? writtenText(doc, proposedName("channel"));
  await pause();
  const written = await writtenSnapshot(doc);
  await reviewSave(written, preparedNote(prepared));
  page.status(openingSaveDialog, "busy");
  await pause();
  // Neither file is written before both texts passed their checks.
  await prepared?.checkedFav.content;
  const channelReply = await writeXml(proposedName("channel"), channelText, true);
  adoptName(point, "channel", channelReply.name);
  if (prepared && unchangedSince(point)) showWritten(prepared);
  if (sameProject(point)) rememberSavedCopy({ snapshot: written, name: channelReply.name || proposedName("channel") });
  if (!prepared) {
    savedDone(
      point,
      L("Channel XML saved successfully.", "تم حفظ ملف XML للقنوات بنجاح."),
      L("Channel XML saved successfully", "تم حفظ ملف XML للقنوات بنجاح"),
    );
    return;
  }
  const favReply = await writeXml(proposedName("fav"), prepared.checkedFav, true);
  adoptName(point, "fav", favReply.name);
  if (sameProject(point)) {
    markPairSaved();
    recordSaveOmissions(channelReply.name || state.channelFileName, prepared.leftOut);
  }
  savedDone(
    point,
    L(
      `Receiver-safe pair saved · ${prepared.movedFavorites} ${plural(prepared.movedFavorites, "favorite channel", "favorite channels")} reordered`,
      `تم حفظ الزوج الآمن للجهاز · أعيد ترتيب ${prepared.movedFavorites} قناة مفضلة`,
    ) + leftOutLine(prepared),
    L("Receiver-safe Channel and Favorites XML saved", "تم حفظ ملفي XML للقنوات والمفضلة بشكل آمن للجهاز") + leftOutLine(prepared),
  );
}

// The receiver loads the pair only under these two names.
export async function exportXmlPair(format) {
  const prepared = await preparedPair();
  rebuildModels();
  analyseWorkspace(format);
  requireValid(format, { requirePair: true });
  await reviewSave(await writtenSnapshot(prepared.channelDoc), preparedNote(prepared));
  page.status(openingPairSaveDialogs, "busy");
  const point = savePoint();
  await prepared.checkedFav.content;
  const channelReply = await writeXml("channel_list.xml", prepared.checkedChannel, true);
  await writeXml("fav_list.xml", prepared.checkedFav, true);
  if (sameProject(point)) recordSaveOmissions(channelReply.name || "channel_list.xml", prepared.leftOut);
  page.status(
    () =>
      L(
        `Device pair exported · ${prepared.movedFavorites} favorite channel(s) aligned to main order`,
        `تم تصدير زوج الجهاز · حُاذيت ${prepared.movedFavorites} قناة مفضلة مع الترتيب الرئيسي`,
      ) + leftOutLine(prepared),
  );
  page.notify(L("Receiver-safe XML pair exported", "تم تصدير زوج XML الآمن للجهاز") + leftOutLine(prepared), 6200);
}
