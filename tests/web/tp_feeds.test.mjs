import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { describe, test } from "node:test";
import { isNearExistingTp, matchFeedRecords } from "../../web/app/workspace/tp_feeds.js";

const A = createRequire(import.meta.url)("../../web/adapters.js");
const SATELLITES_XML = readFileSync(new URL("../fixtures/satellites.xml", import.meta.url), "utf8");

describe("manual feeds", () => {
  test("a CSV with ';' reads every column; a frequency with a blank in it drops the row", () => {
    const text = "\uFEFFSatellite;Angle;Freq;Polar;SR\r\nAstra;19.2E;11778;v;27500\r\n\r\nAstra;19.2E;11 778;V;27500\nAstra;19.2E;11778;Horizontal;27 500\n";
    assert.deepEqual(A.parseManualTpFeed(text, "tp.csv"), [
      { satellite: "Astra", angle: "19.2E", freq: 11778, symbolrate: 27500, polar: "V", fec: "Auto", system: "", modulation: "", sourceFile: "tp.csv" },
    ]);
  });

  test("JSON: a transponders array, a single object, numbers as numbers or texts", () => {
    const row = { satellite: "Hot Bird", freq: 11778, sr: "27500", polar: "H", fec: "3/4", system: "DVB-S2", mod: "8PSK" };
    const wrapped = A.parseManualTpFeed(JSON.stringify({ transponders: [row, { ...row, freq: "11778" }] }), "f.json");
    assert.equal(wrapped.length, 2);
    assert.deepEqual(wrapped[0], wrapped[1]);
    assert.deepEqual(A.parseManualTpFeed(JSON.stringify(row)), [{ ...wrapped[0], sourceFile: "" }]);
    assert.throws(() => A.parseManualTpFeed("{ not json"), SyntaxError);
  });

  const rows = [
    [{ frequency: "0x2E02", symbol_rate: "27499.5", pol: "R" }, [11778, 27500, "R"]],
    [{ freq: "11778.4", sr: "2.75e4", polarity: "l" }, [11778, 27500, "L"]],
    [{ freq: "11778", sr: "27500", polar: "0" }, null],
    [{ freq: "0", sr: "27500", polar: "H" }, null],
    [{ freq: "", sr: "27500", polar: "H", frequency: "11778" }, [11778, 27500, "H"]],
    [{ freq: "0b102", sr: "27500", polar: "H" }, null],
    [{ freq: true, sr: "27500", polar: "H" }, [1, 27500, "H"]],
  ];
  for (const [row, expected] of rows) {
    test(`row ${JSON.stringify(row)}`, () => {
      const records = A.parseManualTpFeed(JSON.stringify([row]));
      assert.deepEqual(records.map((r) => [r.freq, r.symbolrate, r.polar])[0] ?? null, expected);
    });
  }

  test("CSV values split at the delimiter outside quotes, doubled quotes stay one", () => {
    assert.deepEqual(A.splitCsvLine('a,"b,""c""",,', ","), ["a", 'b,"c"', "", ""]);
    assert.deepEqual(A.splitCsvLine(";;", ";"), ["", "", ""]);
  });
});

describe("the published satellites list", () => {
  const angles = [
    [192, "19.2E"],
    [-50, "5.0W"],
    [3550, "5.0W"],
    [-300, "30.0W"],
    [3300, "30.0W"],
    [0, "0.0E"],
    [1800, "180.0E"],
    ["x", ""],
  ];
  for (const [position, angle] of angles) test(`position ${position} is ${JSON.stringify(angle)}`, () => assert.equal(A.openPliPositionToAngle(position), angle));

  test("the real list read for 19.2E and 30.0W, in any letter case", () => {
    const astra = A.parseOpenPliSatellitesXml(SATELLITES_XML, "19.2e");
    const hispasat = A.parseOpenPliSatellitesXml(SATELLITES_XML, " 30.0W ");
    assert.ok(astra.length > 50 && hispasat.length > 10);
    assert.ok([...astra, ...hispasat].every((r) => r.freq > 3000 && r.freq < 13000 && r.symbolrate > 0 && "HVLR".includes(r.polar)));
    assert.deepEqual(new Set(astra.map((r) => r.angle)), new Set(["19.2E"]));
    assert.deepEqual(hispasat[0], {
      satellite: "30.0W Hispasat 30W-5/30W-6",
      angle: "30.0W",
      freq: 10770,
      symbolrate: 30000,
      polar: "H",
      fec: "5/6",
      system: "DVB-S2",
      modulation: "8PSK",
      sourceFile: "OpenPLi satellites.xml",
    });
    assert.equal(A.parseOpenPliSatellitesXml(SATELLITES_XML, "").length, 3368);
  });

  test("codes outside the tables: polarisation drops, FEC and modulation keep their text, entities decode", () => {
    const xml = `<satellites><sat name="A &amp; B &#x41;" position="3300">
      <transponder frequency="11778000" symbol_rate="27500000" polarization="1" fec_inner="length" modulation="99" />
      <transponder frequency="11779000" symbol_rate="27500000" polarization="H" />
      <transponder frequency="11780000" symbol_rate="27500000" polarization="length" />
      <transponder frequency="11781000" symbol_rate="27500000" polarization="3" ></transponder>
      <transponder frequency="11782000" symbol_rate="27500000" polarization="3">x</transponder>
      <transponder symbol_rate="27500000" polarization="3"/>
    </sat></satellites>`;
    const records = A.parseOpenPliSatellitesXml(xml, "");
    assert.deepEqual(records.map((r) => [r.satellite, r.freq, r.polar, r.fec, r.system, r.modulation]), [
      ["A & B A", 11778, "V", "length", "DVB-S", "99"],
      ["A & B A", 11781, "R", "Auto", "DVB-S", ""],
    ]);
    assert.throws(() => A.parseOpenPliSatellitesXml("<satellite/>", ""), /not a satellites.xml document/);
  });
});

describe("comparing a feed with the open list", () => {
  const node = (attrs) => ({ getAttribute: (name) => attrs[name] ?? null });
  const sat = (name, angle, tps) => ({ name, angle, tps: tps.map(([freq, symbolrate, polar]) => node({ freq, symbolrate, polar })) });
  const record = (freq, polar, symbolrate = 27500, extra = {}) => ({ satellite: "", angle: "19.2E", freq, symbolrate, polar, ...extra });

  const near = [
    [["11777", "27500", "V"], record(11778, "V"), true],
    [["11775", "27500", "V"], record(11778, "V"), false],
    [["11778", "27500", "H"], record(11778, "V"), false],
    [["11778", "27451", "v"], record(11776, "V"), true],
    [["11778", "27449", "V"], record(11778, "V"), false],
  ];
  for (const [[freq, symbolrate, polar], rec, expected] of near) {
    test(`${freq} ${polar} ${symbolrate} is ${expected ? "" : "not "}near ${rec.freq} ${rec.polar} ${rec.symbolrate}`, () =>
      assert.equal(isNearExistingTp({ freq, symbolrate, polar }, rec), expected));
  }

  test("satellites by angle in any case, else by name; exact by text, near by number", () => {
    const sats = [sat("Astra 1KR", "19.2E", [["011778", "27500", "V"], ["12000", "27500", "h"]]), sat("Hot Bird", "13.0E", [])];
    const { records, counts } = matchFeedRecords(
      [
        record(11778, "V", 27500, { angle: "19.2e" }),
        record(12000, "H"),
        record(12100, "H"),
        record(12100, "H", 27500, { angle: "", satellite: "astra 1kr" }),
        record(12100, "H", 27500, { angle: "7.0E" }),
      ],
      sats,
    );
    assert.deepEqual(
      records.map((r) => [r.sat?.name ?? null, r.exists, r.nearMatch]),
      [
        ["Astra 1KR", true, true],
        ["Astra 1KR", true, false],
        ["Astra 1KR", false, false],
        ["Astra 1KR", false, false],
        [null, false, false],
      ],
    );
    assert.deepEqual(counts, { new: 2, existing: 2, unmatched: 1 });
  });
});
