// Opening a Velmora XML file: a main list, or a favourites list beside the open one in editing form.
import { L } from "./language.js";
import { page } from "./port.js";
import { parseXml } from "../workspace/xml.js";
import { projectFormat } from "../workspace/formats.js";
import { replacedByOpening } from "../workspace/documents.js";
import { expandDeviceBitmaskFavoritesForEditing, looksLikeV4OrdinalFavorites } from "../workspace/favorite_reading.js";

function hasSection(doc, tag) {
  return doc.getElementsByTagName(tag).length > 0;
}

function classifyXml(doc) {
  if (hasSection(doc, "satellite") && hasSection(doc, "dvbs_video_list")) return "channel";
  if (hasSection(doc, "fav_group") && hasSection(doc, "dvbs_video_list")) return "fav";
  return null;
}

// Group numbers stored where masks belong: the user decides whether to keep them as numbers.
async function favoritesEditingForm(doc) {
  if (looksLikeV4OrdinalFavorites(doc)) {
    const repair = await page.confirm(
      L("Repair V4 favorite values", "إصلاح قيم مفضلة V4"),
      L(
        "This file appears to use group numbers instead of receiver bit masks. Repair it when saving or exporting?",
        "يبدو أن هذا الملف يستخدم أرقام المجموعات بدلاً من أقنعة بت الجهاز. هل تريد إصلاحه عند الحفظ أو التصدير؟",
      ),
      { okLabel: L("Repair V4 file", "إصلاح ملف V4"), cancelLabel: L("Open as bitmask", "فتح كقناع بت"), primary: true },
    );
    if (repair) return { favDoc: doc, mode: "legacy-v4-ordinal" };
  }
  expandDeviceBitmaskFavoritesForEditing(doc);
  return { favDoc: doc, mode: "receiver-bitmask" };
}

function openedFavorites(doc, name) {
  const { holder, embeddedFavorites } = projectFormat();
  if (embeddedFavorites) {
    throw new Error(`This ${holder} file already contains embedded favorites. A separate favorites XML is not used.`);
  }
  return { replaces: "fav", read: async () => ({ ...(await favoritesEditingForm(doc)), name }) };
}

// What the file replaces ("channel", "fav" or "both") and how its list is read; the text is parsed now,
// the favourites' editing form is asked for when the list is read.
export function openedXmlFile({ decoded, name }) {
  const doc = parseXml(decoded.text, name);
  const kind = classifyXml(doc);
  if (kind === "channel") {
    const list = { channelDoc: doc, name };
    return { replaces: replacedByOpening(list), read: () => list };
  }
  if (kind === "fav") return openedFavorites(doc, name);
  throw new Error("This XML file is not a supported Velmora channel or favorites list.");
}
