// Saving and exporting a Velmora XML pair, always in its receiver-safe form.
import { state } from "../workspace/state.js";
import { L } from "./language.js";
import { markDirty, rebuildModels, sameProject, savePoint } from "../workspace/models.js";
import { markPairSaved } from "../workspace/documents.js";
import { prepareDevicePair, recordSaveOmissions } from "../workspace/receiver_pair.js";
import { analyseWorkspace } from "../workspace/diagnostics.js";
import { page } from "./port.js";
import { adoptName, leftOutLine, making, proposedName, requireValid, savedDone, writeXml } from "./save_steps.js";
import { listSnapshot } from "../workspace/list_snapshot.js";
import { rememberSavedCopy } from "../workspace/saved_copy.js";
import { reviewSave } from "./save_review.js";

const preparingPair = () => L("Preparing the receiver-safe pair…", "جارٍ تجهيز الزوج الآمن للجهاز…");

export async function saveXmlProject() {
  if (state.favDoc) await making(preparingPair());
  const prepared = state.favDoc ? prepareDevicePair() : null;
  if (prepared && (prepared.membershipChanges || prepared.duplicatesRemoved || prepared.movedFavorites)) {
    markDirty("both", L("Receiver-safe pair prepared before save", "تم تجهيز الزوج الآمن للجهاز قبل الحفظ"));
  }
  rebuildModels();
  requireValid();
  const doc = prepared?.channelDoc ?? state.channelDoc;
  await reviewSave(() => listSnapshot({ channelDoc: doc }));
  page.status(L("Opening save dialog…", "جارٍ فتح نافذة الحفظ…"), "busy");
  const point = savePoint();
  const channelReply = await writeXml(proposedName("channel"), doc, true, prepared?.channelText);
  adoptName(point, "channel", channelReply.name);
  if (sameProject(point)) rememberSavedCopy({ blob: new Blob([channelReply.text]), name: channelReply.name || proposedName("channel") });
  if (!prepared) {
    savedDone(
      point,
      L("Channel XML saved successfully.", "تم حفظ ملف XML للقنوات بنجاح."),
      L("Channel XML saved successfully", "تم حفظ ملف XML للقنوات بنجاح"),
    );
    return;
  }
  const favReply = await writeXml(proposedName("fav"), prepared.favDoc, true, prepared.favText);
  adoptName(point, "fav", favReply.name);
  if (sameProject(point)) {
    markPairSaved();
    recordSaveOmissions(channelReply.name || state.channelFileName, prepared.leftOut);
  }
  savedDone(
    point,
    L(
      `Receiver-safe pair saved · ${prepared.movedFavorites} favorite channels reordered`,
      `تم حفظ الزوج الآمن للجهاز · أعيد ترتيب ${prepared.movedFavorites} قناة مفضلة`,
    ) + leftOutLine(prepared),
    L("Receiver-safe Channel and Favorites XML saved", "تم حفظ ملفي XML للقنوات والمفضلة بشكل آمن للجهاز") + leftOutLine(prepared),
  );
}

// The receiver loads the pair only under these two names.
export async function exportXmlPair() {
  await making(preparingPair());
  const prepared = prepareDevicePair();
  rebuildModels();
  analyseWorkspace();
  requireValid({ requirePair: true });
  await reviewSave(() => listSnapshot({ channelDoc: prepared.channelDoc }));
  page.status(L("Opening save dialogs for the receiver-safe pair…", "جارٍ فتح نوافذ الحفظ للزوج الآمن للجهاز…"), "busy");
  const point = savePoint();
  const channelReply = await writeXml("channel_list.xml", prepared.channelDoc, true, prepared.channelText);
  await writeXml("fav_list.xml", prepared.favDoc, true, prepared.favText);
  if (sameProject(point)) recordSaveOmissions(channelReply.name || "channel_list.xml", prepared.leftOut);
  page.status(
    L(
      `Device pair exported · ${prepared.movedFavorites} favorite channel(s) aligned to main order`,
      `تم تصدير زوج الجهاز · حُاذيت ${prepared.movedFavorites} قناة مفضلة مع الترتيب الرئيسي`,
    ) + leftOutLine(prepared),
  );
  page.notify(L("Receiver-safe XML pair exported", "تم تصدير زوج XML الآمن للجهاز") + leftOutLine(prepared), 6200);
}
