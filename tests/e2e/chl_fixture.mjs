// Small CHL/BIN lists written as bytes, and a page with the CHL/BIN workspace functions at hand (as window.C).
import { installModules } from "../support/page_modules.mjs";

export function channel(name, index, tpIndex, sid, extra = {}) {
  return {
    Type: "ch",
    Index: index,
    Name: name,
    TPIndex: tpIndex,
    SID: sid,
    Lock: 0,
    Hide: 0,
    Skip: 0,
    CA: 0,
    PmtPID: 100 + index,
    PcrPID: 200 + index,
    VideoPID: 200 + index,
    TTXPID: 0,
    t2miPayloadPid: 0,
    t2miPlpId: 0,
    VideoType: "MPEG2",
    Provider: "Prov",
    Audio: [{ PID: 300 + index, Type: "MPEG", Lang: "eng", Mode: "stereo" }],
    Sub: [{ PID: 400, Lang: "ara" }],
    TVType: "TV",
    ...extra,
  };
}

const tp = (index, satIndex, freq, sr, pol, extra = {}) => ({
  Type: "tp", Index: index, SatIndex: satIndex, Freq: freq, SR: sr, Pol: pol, FEC: "3/4", msIsid: 0, msTp: 0, plsNumber: 0, ...extra,
});

// Two satellites, three transponders, two groups (one reference missing, one ambiguous), four TV channels
// (two share transponder and SID) with a foreign record after the first, one radio channel.
export function baseRecords() {
  return [
    { Type: "index", Ver: 2, Sat: 2, TP: 3, FAV: 2, ChTV: 4, CHRadio: 1, Vendor: "x" },
    { Type: "sat", Index: 0, Name: "Astra", Angle: 192, Band: "KU", Extra: { k: [1, 2] } },
    { Type: "sat", Index: 1, Name: "Hotbird", Angle: 130, Band: "KA" },
    tp(0, 0, 11362, 22000, "H"),
    tp(1, 0, 11494, 22000, "H", { msIsid: 3 }),
    tp(2, 1, 10719, 27500, "V"),
    { Type: "fav", Index: 0, Name: "News", TVChs: ["0-101", "9-999", "1-102"], RadioChs: ["2-301"] },
    { Type: "fav", Index: 1, Name: "Sport", TVChs: ["0-103"], RadioChs: [] },
    channel("Alpha HD", 0, 0, 101),
    { Type: "note", Text: "kept {here}" },
    channel("Beta", 1, 1, 102, { VideoType: "HEVC" }),
    channel("Gamma", 2, 0, 103),
    channel("Delta", 3, 0, 103),
    channel("Radio One", 4, 2, 301, { TVType: "Radio", Audio: [] }),
  ];
}

// Three satellites with indexes that are not positions; the middle one carries no channel.
export function threeSatelliteRecords() {
  return [
    { Type: "index", Ver: 1, Sat: 3, TP: 3, FAV: 1, ChTV: 2, CHRadio: 0 },
    { Type: "sat", Index: 1, Name: "One", Angle: 192, Band: "KU" },
    { Type: "sat", Index: 2, Name: "Two", Angle: 130, Band: "KU" },
    { Type: "sat", Index: 3, Name: "Three", Angle: 3300, Band: "KU" },
    tp(5, 1, 11362, 22000, "H"),
    tp(7, 2, 11000, 27500, "V"),
    tp(9, 3, 12000, 27500, "V"),
    { Type: "fav", Index: 0, Name: "All", TVChs: ["5-101", "9-103"], RadioChs: [] },
    channel("First", 0, 5, 101),
    channel("Third", 1, 9, 103),
  ];
}

export const compact = (records) => records.map((r) => JSON.stringify(r));

// Windows-1252 bytes of a text holding only Latin-1 characters and the euro sign.
export function windows1252(text) {
  return Buffer.from(Array.from(text, (c) => (c === "€" ? 0x80 : c.charCodeAt(0))));
}

export async function openChlPage(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await installModules(page, { name: "C" });
  await page.evaluate(() => {
    // Opens bytes the way the opening flow does: decode, detect, convert, rebuild the models.
    window.openChl = (bytes, name) => {
      const decoded = ORV_ADAPTERS.inspectChannelListBytes(new Uint8Array(bytes));
      const format = ORV_ADAPTERS.detectFormat(decoded.text, name);
      if (format.id !== "chl-json-stream") throw new Error(`not a CHL/BIN stream: ${format.id}`);
      C.adoptOpenedList(C.readChlList({ decoded, format, name }));
      return decoded;
    };
    window.exportChl = () => Array.from(C.buildVerifiedChlExportBytes(C.currentProject()).bytes);
    window.exportedRecords = () => ORV_ADAPTERS.parseJsonStream(C.exportChlJsonStream(C.currentProject()));
  });
  return page;
}

// Runs `edit` in the page on a freshly opened file and answers the records written back, or the failure.
export function openEditExport(page, bytes, name, edit) {
  return page.evaluate(
    ({ bytes, name, edit }) => {
      openChl(bytes, name);
      try {
        new Function("C", `return (${edit})(C);`)(C);
        C.rebuildModels();
        return { records: ORV_ADAPTERS.parseJsonStream(C.exportChlJsonStream(C.currentProject())) };
      } catch (error) {
        return { error: error.message };
      }
    },
    { bytes: Array.from(bytes), name, edit: String(edit) },
  );
}
