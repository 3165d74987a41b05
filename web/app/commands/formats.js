// The flows of each format, added to its description: opening a file, "Save + Backup" and "Export".
import { extendFormat } from "../workspace/formats.js";
import { exportXmlPair, saveXmlProject } from "./save_xml.js";
import { exportChlProject, openChlFile, saveChlProject } from "./chl_files.js";
import { exportNsvcProject, loadNsvcFile, saveNsvcProject } from "./nsvc_files.js";

for (const id of ["none", "velmora-xml"]) extendFormat(id, { save: saveXmlProject, export: exportXmlPair });
extendFormat("chl-json-stream", { open: openChlFile, save: saveChlProject, export: exportChlProject });
extendFormat("nsvc-sqlite", { open: loadNsvcFile, save: saveNsvcProject, export: exportNsvcProject });
