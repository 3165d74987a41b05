// The documents an NSVC list becomes, to the attribute: a list whose services on one transponder differ in
// every value the channels take from them, compared with the documents the conversion has always made
// (nsvc_documents.expected.xml, the main list and then the favourites list as the receiver's writer puts them).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { dvb, favRow, lnbRow, openModulesPage, satRow, tpRow, useDatabase } from "./nsvc_fixture.mjs";

const EXPECTED = path.join(path.dirname(fileURLToPath(import.meta.url)), "nsvc_documents.expected.xml");

const utf16 = (text) => Buffer.concat([Buffer.from([0x11]), Buffer.from(text, "utf16le").swap16()]);
// Plain, behind selectors, escaped in markup, blank, control characters, UTF-16, ISO 8859-1.
const NAMES = [
  "Plain",
  [0x05, ...Buffer.from("Selected")],
  [0x15, ...Buffer.from("Ünïcode ✓")],
  "Tab\tand\nnewline",
  "Bell\u0007Ring",
  `A & B <c> "q" 'a'`,
  "",
  utf16("Radio Ü"),
  [...Buffer.from("Caf"), 0xe9],
];

// Services 1–18 over transponders 10–12 by turns (service 5 on 13, which has no satellite); each column
// follows its own cycle, so neighbours on a transponder differ in some values and share others.
const SERVICES = `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 17),
  names(k, name) AS (VALUES ${NAMES.map((name, k) => `(${k}, ${dvb(name)})`).join(", ")})
  INSERT INTO _svcInfo SELECT i + 1, i, CASE WHEN i % 6 = 5 THEN 1 WHEN i = 7 THEN 2 ELSE 0 END,
    CASE WHEN i = 4 THEN 13 ELSE 10 + i % 3 END, 100 + i, 0, (SELECT name FROM names WHERE k = i % 9),
    CASE i % 4 WHEN 0 THEN 0 ELSE 500 + i END, 200 + i, CASE i % 2 WHEN 0 THEN 8190 ELSE 300 + i END,
    CASE WHEN i % 6 = 5 THEN 0 ELSE 400 + i END, 500 + i, CASE i % 3 WHEN 0 THEN 0 ELSE 600 + i END,
    1, CASE i % 4 WHEN 1 THEN 2816 WHEN 2 THEN 1280 ELSE 0 END, 0, 0, 0,
    i % 5 = 1, i % 3 = 1, i % 4 = 2, 0, 0, i % 2, 0, i % 3, (i + 1) % 4, 3, 8,
    CASE i % 5 WHEN 0 THEN 0 WHEN 1 THEN 1 WHEN 2 THEN 6 WHEN 3 THEN -1 ELSE 8 END, 0,
    CAST('' AS TEXT), CASE i % 4 WHEN 0 THEN CAST('' AS TEXT) WHEN 1 THEN CAST('Prov A' AS TEXT)
      WHEN 2 THEN CAST(X'15' || 'Prov B' AS TEXT) ELSE CAST('A&B <x>' AS TEXT) END,
    CAST('' AS TEXT), 0, 0, CAST('' AS TEXT) FROM n;`;

const FIXTURE = [
  lnbRow({ id: 5, low: 9750, high: 10700, diseqc: 2 }),
  satRow({ id: 1, name: dvb("Astra"), angle: 192, lnb1: 5, lnb2: 5 }),
  satRow({ id: 2, name: dvb(""), angle: 3550, lnb1: 77, lnb2: 77, used: 0 }),
  tpRow({ id: 10, sat: 1, freq: 11362, sr: 22000, polar: 1 }),
  tpRow({ id: 11, sat: 1, freq: 12188, sr: 27500, name: dvb(utf16("TP B")) }),
  tpRow({ id: 12, sat: 2, freq: 11034, sr: 29900, polar: 1 }),
  tpRow({ id: 13, sat: 99, freq: 10722, sr: 27500 }),
  favRow(3, dvb("Sport")),
  favRow(1, dvb([0x15, ...Buffer.from("News")])),
  favRow(2, dvb("")),
  favRow(0, dvb("Music")),
  SERVICES,
];

const database = useDatabase("varied.nsvc", FIXTURE);
const ctx = useServiceAndBrowser({ openPage: openModulesPage });

test("the documents of a varied list are exactly those the conversion has always made", async () => {
  const content = readFileSync(database()).toString("base64");
  const seen = await ctx.page.evaluate(async (content) => {
    W.adoptOpenedList(await W.readNsvcList(W.base64ToFile(content, "varied.nsvc"), "varied.nsvc"));
    const { snapshot } = W.state.adapterMeta;
    const tables = { sat: snapshot.satellites, tp: snapshot.transponders, svc: snapshot.services };
    // Each element's source record is the row it was made from; favourites records share their channel's.
    const nodes = [W.state.channelDoc, W.state.favDoc].flatMap((doc) => Array.from(doc.querySelectorAll("sat, TP, channel")));
    const differing = nodes.flatMap((node) => {
      const [table, id] = node.getAttribute("orv_nsvc_key").split("-");
      const row = tables[table].find((r) => String(r.id) === id);
      return JSON.stringify(W.readRaw(node)) === JSON.stringify(row) ? [] : [node.getAttribute("orv_nsvc_key")];
    });
    return { documents: W.serialize(W.state.channelDoc) + W.serialize(W.state.favDoc), differing };
  }, content);
  assert.deepEqual(seen.differing, []);
  assert.equal(seen.documents, readFileSync(EXPECTED, "utf8"));
});
