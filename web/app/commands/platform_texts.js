// Texts that name a facility of the system the program runs on: Windows' own where the host's health
// answer says Windows, no system's elsewhere.
import { L } from "./language.js";
import { health } from "./host_api.js";

let windows = false;

// Without an answer the page keeps the texts that name no system.
export async function learnPlatform() {
  try {
    windows = (await health()).platform === "windows";
  } catch {
    windows = false;
  }
}

const said = (elsewhere, onWindows) => L(...(windows ? onWindows : elsewhere));

export const openingFileSelector = () =>
  said(["Opening file selector…", "جارٍ فتح نافذة اختيار الملفات…"], ["Opening Windows file selector…", "جارٍ فتح نافذة اختيار الملفات في Windows…"]);

export const openingSaveDialog = () =>
  said(["Opening save dialog…", "جارٍ فتح نافذة الحفظ…"], ["Opening native Windows save dialog…", "جارٍ فتح نافذة الحفظ في Windows…"]);

export const openingPairSaveDialogs = () =>
  said(
    ["Opening save dialogs for the receiver-safe pair…", "جارٍ فتح نوافذ الحفظ للزوج الآمن للجهاز…"],
    ["Opening native Windows save dialogs for the receiver-safe pair…", "جارٍ فتح نوافذ الحفظ في Windows للزوج الآمن للجهاز…"],
  );

// For a host reply that failed without saying why.
export const fileNotOpened = () =>
  said(["The selected file could not be opened.", "تعذر فتح الملف المحدد."], ["Windows could not open the selected file.", "تعذر على Windows فتح الملف المحدد."]);

export const fileNotSaved = () => said(["The file could not be saved.", "تعذر حفظ الملف."], ["Windows save failed.", "فشل الحفظ في Windows."]);

export const cannotInflate = () =>
  said(
    ["This browser engine cannot decompress ZIP files. Open the extracted folder instead.", "محرك المتصفح هذا لا يستطيع فك ضغط ملفات ZIP. افتح المجلد المستخرج بدلاً من ذلك."],
    [
      "This Windows browser engine cannot decompress ZIP files. Open the extracted folder instead.",
      "محرك متصفح Windows هذا لا يستطيع فك ضغط ملفات ZIP. افتح المجلد المستخرج بدلاً من ذلك.",
    ],
  );
