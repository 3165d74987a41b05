// A new, empty favourites list for the open main list.
import { state } from "../workspace/state.js";
import { L } from "./language.js";
import { favDocTemplate } from "../workspace/xml.js";
import { markDirty, rebuildModels } from "../workspace/models.js";
import { pushHistory } from "../workspace/history.js";
import { createFavoritesList } from "../workspace/documents.js";
import { page } from "./port.js";
import { requireWorkspace } from "./preconditions.js";

// The most groups a new list takes over from the main list, and how many it gets without any.
const NEW_GROUP_COUNT = 30;

const twoDigits = (n) => String(n).padStart(2, "0");

function mainChannelRecords() {
  return Array.from(state.channelDoc.querySelectorAll("dvbs_video_list > channel, dvbs_radio_list > channel"));
}

function newFavoritesDocument() {
  const doc = favDocTemplate();
  const groups = doc.getElementsByTagName("fav_group")[0];
  const sources = Array.from(state.channelDoc.querySelectorAll("fav_group > fav")).slice(0, NEW_GROUP_COUNT);
  const count = sources.length || NEW_GROUP_COUNT;
  for (let i = 0; i < count; i += 1) {
    const position = i + 1;
    const group = doc.createElement("fav");
    group.setAttribute("favName", sources[i]?.getAttribute("favName") ?? `FAV${twoDigits(position)}`);
    group.setAttribute("numble", String(position));
    groups.appendChild(group);
  }
  return doc;
}

export async function createNewFavoritesList() {
  if (!requireWorkspace(L("create a favorites list", "إنشاء قائمة مفضلة"))) return;
  if (state.favDoc) {
    page.notify(L("A favorites list is already open. Start a new session or close it first.", "قائمة مفضلة مفتوحة بالفعل. ابدأ جلسة جديدة أو أغلقها أولاً."));
    return;
  }
  const records = mainChannelRecords();
  if (records.some((node) => (node.getAttribute("fav") ?? "0") !== "0")) {
    const confirmed = await page.confirm(
      L("Create new favorites list", "إنشاء قائمة مفضلة جديدة"),
      L(
        "This creates an empty fav_list.xml and clears existing favorite markers in the channel list. Main channel order and LCN values will not change.",
        "سيؤدي هذا إلى إنشاء ملف fav_list.xml فارغ ومسح علامات المفضلة الحالية في قائمة القنوات. لن يتغير ترتيب القنوات الرئيسي ولا قيم LCN.",
      ),
    );
    if (!confirmed) return;
  }
  pushHistory(() => L("Create favorites list", "إنشاء قائمة مفضلة"));
  const doc = newFavoritesDocument();
  for (const node of records) node.setAttribute("fav", "0");
  createFavoritesList(doc);
  markDirty("both", () => L("New empty favorites list created", "تم إنشاء قائمة مفضلة فارغة جديدة"));
  rebuildModels({ keepSelection: false });
  page.navigate("favorites");
  page.notify(L("New empty favorites list created. Add channels to any group.", "تم إنشاء قائمة مفضلة فارغة جديدة. أضف القنوات إلى أي مجموعة."));
}
