// Every file format's steps, in one table:
//   open(opened)      what a file of it replaces and how its list is read: {replaces, read()}, the list
//                     for the workspace's adoptOpenedList; `opened` is {file, name, bytes, decoded, format, kind}
//   save(entry), export(entry)  "Save + Backup" and "Export", given this entry for its checks
//   checkContainer(project)     the validation's check that the lists can be written in the format
//   findings(issues, favorites) the diagnostics' findings of the format's own, or none
//   linkNewTransponder(node, sat, record)  gives a transponder added from a feed a source record, where
//                     the format keeps them
//   unstorableCharacter(name, meta)  {character, encoding} of the first character the file cannot store, or null
import { state } from "../workspace/state.js";
import { checkXmlPair } from "../workspace/xml_check.js";
import { chlFindings, nsvcFindings } from "../workspace/diagnostics.js";
import { CHL_FORMAT, checkChlContainer, linkNewChlTransponder, unstorableCharacter } from "../codecs/chl.js";
import { NSVC_FORMAT, checkNsvcContainer } from "../codecs/nsvc.js";
import { openedXmlFile } from "./open_xml.js";
import { exportXmlPair, saveXmlProject } from "./save_xml.js";
import { exportChlProject, openedChlFile, saveChlProject } from "./chl_files.js";
import { exportNsvcProject, openedNsvcFile, saveNsvcProject } from "./nsvc_files.js";

const XML = { open: openedXmlFile, save: saveXmlProject, export: exportXmlPair, checkContainer: checkXmlPair };

const TABLE = {
  none: XML,
  "velmora-xml": XML,
  [CHL_FORMAT]: {
    open: openedChlFile,
    save: saveChlProject,
    export: exportChlProject,
    checkContainer: checkChlContainer,
    findings: chlFindings,
    linkNewTransponder: linkNewChlTransponder,
    unstorableCharacter,
  },
  [NSVC_FORMAT]: {
    open: openedNsvcFile,
    save: saveNsvcProject,
    export: exportNsvcProject,
    checkContainer: checkNsvcContainer,
    findings: nsvcFindings,
  },
};

// The steps of a format id, by default the open project's; an unknown id reads as no project.
export function formatSteps(id = state.format) {
  return TABLE[id] ?? TABLE.none;
}
