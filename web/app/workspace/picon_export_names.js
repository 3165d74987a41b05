// The file name of every picon in the exported archive, in the matching list's own order. A name met
// again (in any case) gets " (k)" before its extension; generated names are not checked against the
// names proposed, so "Arte (2).png" proposed after two "Arte.png" is written twice.
import { piconExtension, piconFileName } from "./picon_names.js";

function numbered(name, k, ext) {
  const dot = name.lastIndexOf(".");
  return dot > 0 ? `${name.slice(0, dot)} (${k})${name.slice(dot)}` : `${name} (${k})${ext}`;
}

export function uniquePiconExportNames(matches) {
  const seen = new Map();
  return matches.map((picon) => {
    const ext = picon.editedBlob ? ".png" : picon.ext || piconExtension(picon.name);
    const base = piconFileName(picon.proposedName || picon.name, ext);
    const key = base.toLowerCase();
    const k = (seen.get(key) ?? 0) + 1;
    seen.set(key, k);
    return { picon, name: k === 1 ? base : numbered(base, k, ext) };
  });
}
