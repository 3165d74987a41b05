// One description per project format: what the workspace, the checks and the views need to know of it.
// Its steps (open, save, export, its checks) are the commands' format table (commands/format_table.js).
import { state } from "./state.js";

// Masks are plain decimal numbers (null width) or a stored integer of a fixed width whose negative values wrap.
const XML_LIMITS = { groupLimit: 53, compatibilityLimit: 30, maskWidth: null, groupLimitHolder: "This export container" };

const FORMATS = {
  none: {
    id: "none",
    label: "—",
    embeddedFavorites: false,
    ...XML_LIMITS,
    tpLink: null,
    extension: () => ".xml",
    historySteps: 8,
  },
  "velmora-xml": {
    id: "velmora-xml",
    label: "Velmora XML",
    embeddedFavorites: false,
    ...XML_LIMITS,
    tpLink: null,
    extension: () => ".xml",
    historySteps: 8,
    loadedLine: ["XML pair loaded · diagnostics not run", "تم تحميل زوج XML · لم يتم تشغيل التشخيص"],
    statusCaption: ["XML Receiver Safe", "XML آمن للجهاز"],
    exportCaptions: {
      exportBtn: ["Export Pair", "تصدير الزوج"],
      overviewExportBtn: ["Export Device Pair", "تصدير زوج الجهاز"],
      diagnosticsExportBtn: ["Export validated pair", "تصدير الزوج المتحقق منه"],
    },
  },
  "chl-json-stream": {
    id: "chl-json-stream",
    label: "CHL/BIN JSON Stream",
    embeddedFavorites: true,
    holder: "CHL/BIN",
    ...XML_LIMITS,
    // A converted channel keeps the file index of the transponder it was read with.
    tpLink: { channel: "orv_tp_index", tp: "orv_index" },
    // Source-record members that hold what an attribute lost.
    rawFields: { name: ["Name"], freq: "Freq", symbolrate: "SR", polar: "Pol", angle: "Angle" },
    extension: () => /\.(bin|chl)$/i.exec(state.channelFileName || "")?.[0] ?? ".bin",
    defaultName: "channel_list.bin",
    historySteps: 3,
    loadedLine: ["CHL/BIN loaded · embedded favorites ready", "تم تحميل CHL/BIN · المفضلة المضمنة جاهزة"],
    statusCaption: ["CHL/BIN Round-trip", "CHL/BIN ذهابًا وإيابًا"],
    exportCaptions: { all: ["Export CHL/BIN", "تصدير CHL/BIN"] },
  },
  "nsvc-sqlite": {
    id: "nsvc-sqlite",
    label: "NSVC SQLite",
    embeddedFavorites: true,
    holder: "NSVC",
    // The receiver's mask is a signed 32-bit integer.
    groupLimit: 32,
    compatibilityLimit: 32,
    maskWidth: 32,
    groupLimitHolder: "NSVC",
    tpLink: { channel: "orv_nsvc_tp_id", tp: "orv_nsvc_id" },
    rawFields: { name: ["name.display", "name"], freq: "frequency", symbolrate: "symbol_rate", polar: "polar_qam", angle: "angle" },
    // Transponder rows without frequency or symbol rate are the receiver's own placeholders.
    placeholderTransponders: true,
    // Saving needs the host's editing session of the opened database.
    needsSession: true,
    extension: () => ".nsvc",
    defaultName: "channel_list.nsvc",
    historySteps: 3,
    loadedLine: ["NSVC loaded · embedded favorites ready", "تم تحميل NSVC · المفضلة المضمنة جاهزة"],
    statusCaption: ["NSVC Round-trip", "NSVC ذهابًا وإيابًا"],
    exportCaptions: { all: ["Export NSVC", "تصدير NSVC"] },
  },
};

// The description of a format id, by default the open project's; an unknown id reads as no project.
export function projectFormat(id = state.format) {
  return FORMATS[id] ?? FORMATS.none;
}
