// The steps of the converted formats (CHL/BIN streams and NSVC databases) that the open, save and
// export flows call, one row per format:
//   open(opened)        puts the file into the workspace; `opened` = {file, name, bytes} and, for
//                       text formats, {text, decoded, format}.
//   saveFile()          CHL/BIN: {bytes, name} verified to read back, under the project's own name.
//   exportFile()        CHL/BIN: the same bytes under the export name.
//   save(nameOverride)  NSVC: rebuilds the database and saves it through the host; the host's reply.
import { chlExportFile, chlSaveFile, openChlProject } from "./chl.js";
import { loadNsvcFile, saveNsvcFile } from "./nsvc.js";

export const convertedFormats = {
  "chl-json-stream": {
    open: ({ decoded, format, name }) => openChlProject(decoded, format, name),
    saveFile: chlSaveFile,
    exportFile: chlExportFile,
  },
  "nsvc-sqlite": {
    open: ({ file }) => loadNsvcFile(file),
    save: saveNsvcFile,
  },
};
