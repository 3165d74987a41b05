// CHL/BIN projects written back: container style, encoding, record sequence, renumbering and verification.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { baseRecords, compact, openChlPage, openEditExport, threeSatelliteRecords, windows1252 } from "./chl_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openChlPage });

const BINARY_HEADER = Buffer.from([0x4f, 0x52, 0x56, 0x01, 0, 0, 0, 2, 0x10, 0x20, 0x7f, 0x03, 0, 0, 0, 0]);

function roundTrip(bytes, name) {
  return ctx.page.evaluate(
    ({ bytes, name }) => {
      const decoded = openChl(bytes, name);
      return { bytes: exportChl(), encoding: decoded.encoding, bom: decoded.bom };
    },
    { bytes: Array.from(bytes), name },
  );
}

describe("unedited lists are written back byte for byte", () => {
  const latin = baseRecords();
  latin[1].Name = "Première €";
  latin[8].Name = "Çanal HD";
  const gaps = ["\u0003\u0001", "\u0005\u0001", "\u0005\u0001", "\u0007\u0001"];
  const cases = [
    {
      name: "16 bytes of binary header, a zero byte and a line feed between records",
      bytes: Buffer.concat([BINARY_HEADER, Buffer.from(compact(baseRecords()).join("\u0000\n"))]),
      encoding: "utf-8",
    },
    {
      name: "one JSON array with a prefix and a suffix",
      bytes: Buffer.from(`HEAD\u0001:[${compact(baseRecords()).join(",")}]\nEND`),
      encoding: "utf-8",
    },
    {
      name: "UTF-16LE with a byte-order mark",
      bytes: Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(compact(baseRecords()).join("\r\n"), "utf16le")]),
      encoding: "utf-16le",
      bom: true,
    },
    {
      name: "Windows-1252 with names outside ASCII",
      bytes: windows1252(compact(latin).join("\n")),
      encoding: "windows-1252",
    },
    {
      name: "UTF-8 with a byte-order mark and a trailing line",
      bytes: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(compact(latin).join("\n") + "\n")]),
      encoding: "utf-8",
      bom: true,
    },
  ];
  for (const { name, bytes, encoding, bom = false } of cases) {
    test(name, async () => {
      const result = await roundTrip(bytes, "list.bin");
      assert.deepEqual([result.encoding, result.bom], [encoding, bom]);
      assert.deepEqual(Buffer.from(result.bytes), bytes);
    });
  }

  test("per-record length fields: the most frequent gap goes between all records", async () => {
    const records = compact(baseRecords());
    const text = "LEN" + records.map((r, i) => (i ? gaps[i % gaps.length] : "") + r).join("");
    const result = await roundTrip(Buffer.from(text), "list.bin");
    assert.equal(Buffer.from(result.bytes).toString(), "LEN" + records.join("\u0005\u0001"));
  });
});

const byType = (records, type) => records.filter((r) => r.Type === type);

describe("edits", () => {
  const base = Buffer.from(compact(baseRecords()).join("\n"));

  test("a rename and a favourite-order change touch only those records", async () => {
    const result = await openEditExport(ctx.page, base, "list.bin", (C) => {
      C.state.channelDoc.querySelectorAll("dvbs_video_list > channel")[1].setAttribute("name", "Beta Plus");
      const tv = C.state.favDoc.querySelector("dvbs_video_list");
      tv.insertBefore(tv.children[2], tv.children[0]);
    });
    const expected = baseRecords();
    expected[10].Name = "Beta Plus";
    expected[6].TVChs = ["1-102", "0-101", "9-999"];
    assert.deepEqual(result, { records: expected });
  });

  test("audio edits reach the written entries, keep their other members, and leave the source records as read", async () => {
    const result = await ctx.page.evaluate((bytes) => {
      openChl(bytes, "list.bin");
      const alpha = C.state.channelDoc.querySelector("dvbs_video_list > channel");
      Object.entries({ audio: "310", audio_lang: "deu", audio2: "311", audio_type2: "AC3" }).forEach(([k, v]) => alpha.setAttribute(k, v));
      const first = exportedRecords();
      return { audio: first[8].Audio, again: exportedRecords()[8].Audio, source: C.readRaw(alpha).Audio };
    }, Array.from(base));
    assert.deepEqual(result.audio, [
      { PID: 310, Type: "MPEG", Lang: "deu", Mode: "stereo" },
      { PID: 311, Type: "AC3", Lang: "" },
    ]);
    assert.deepEqual(result.again, result.audio);
    assert.deepEqual(result.source, baseRecords()[8].Audio);
  });

  test("a deleted channel: the foreign record stays after the first channel, later channels move up, its favourite keeps its reference", async () => {
    const result = await openEditExport(ctx.page, base, "list.bin", (C) => {
      C.state.channelDoc.querySelector("dvbs_video_list > channel").remove();
    });
    const { records } = result;
    assert.deepEqual(records.slice(8).map((r) => [r.Type, r.Name ?? r.Text, r.Index]), [
      ["ch", "Beta", 0],
      ["note", "kept {here}", undefined],
      ["ch", "Gamma", 1],
      ["ch", "Delta", 2],
      ["ch", "Radio One", 3],
    ]);
    assert.deepEqual(byType(records, "fav")[0].TVChs, ["0-101", "9-999", "1-102"]);
    assert.deepEqual(records[0], { Type: "index", Ver: 2, Sat: 2, TP: 3, FAV: 2, ChTV: 3, CHRadio: 1, Vendor: "x" });
  });

  test("deleting one of three satellites renumbers satellites and transponders by position", async () => {
    const result = await openEditExport(ctx.page, Buffer.from(compact(threeSatelliteRecords()).join("\n")), "list.bin", (C) => {
      C.state.channelDoc.querySelectorAll("satellite > sat")[1].remove();
    });
    const { records } = result;
    assert.deepEqual(byType(records, "sat").map((r) => [r.Index, r.Name]), [[0, "One"], [1, "Three"]]);
    assert.deepEqual(byType(records, "tp").map((r) => [r.Index, r.SatIndex, r.Freq]), [[0, 0, 11362], [1, 1, 12000]]);
    assert.deepEqual(byType(records, "ch").map((r) => [r.Name, r.TPIndex, r.SID]), [["First", 0, 101], ["Third", 1, 103]]);
    assert.deepEqual(byType(records, "fav")[0].TVChs, ["0-101", "1-103"]);
    assert.deepEqual([records.length, records[0].Sat, records[0].TP], [8, 2, 2]);
  });

  test("a transponder added in the editor renumbers all transponders by position", async () => {
    const result = await openEditExport(ctx.page, Buffer.from(compact(threeSatelliteRecords()).join("\n")), "list.bin", (C) => {
      const sat = C.state.channelDoc.querySelector("sat");
      const tp = C.state.channelDoc.createElement("TP");
      for (const [k, v] of Object.entries({ freq: "10000", symbolrate: "1000", polar: "H", orv_index: "-1" })) tp.setAttribute(k, v);
      sat.insertBefore(tp, sat.firstChild);
    });
    assert.deepEqual(byType(result.records, "tp").map((r) => [r.Index, r.SatIndex, r.Freq, r.FEC]), [
      [0, 1, 10000, "Auto"], [1, 1, 11362, "3/4"], [2, 2, 11000, "3/4"], [3, 3, 12000, "3/4"],
    ]);
    assert.deepEqual(byType(result.records, "ch").map((r) => r.TPIndex), [1, 3]);
  });

  test("a group added in the editor is appended after the file's last record", async () => {
    const result = await openEditExport(ctx.page, base, "list.bin", (C) => {
      const group = C.state.favDoc.createElement("fav");
      group.setAttribute("favName", "Added");
      group.setAttribute("numble", "3");
      C.state.favDoc.querySelector("fav_group").appendChild(group);
      const copy = C.state.channelDoc.querySelector("dvbs_radio_list > channel").cloneNode(true);
      copy.setAttribute("fav", "3");
      C.state.favDoc.querySelector("dvbs_radio_list").appendChild(copy);
    });
    const { records } = result;
    assert.deepEqual(records.at(-1), { Type: "fav", TVChs: [], RadioChs: ["2-301"], Index: 2, Name: "Added" });
    assert.deepEqual(records.slice(0, -1).map((r) => r.Type), baseRecords().map((r) => r.Type));
    assert.equal(records[0].FAV, 3);
  });

  const failures = [
    [
      "a channel that matches no transponder",
      (C) => C.state.channelDoc.querySelector("dvbs_video_list > channel").setAttribute("freq", "99999"),
      "Channel “Alpha HD” has no matching transponder.",
    ],
    [
      "a favourite that is linked to nothing and has no stored reference",
      (C) => {
        const fav = C.state.favDoc.querySelector("dvbs_video_list > channel");
        fav.removeAttribute("orv_ref");
        fav.setAttribute("service_id", "4242");
      },
      "Favorite channel “Alpha HD” is not linked to a main channel.",
    ],
    ["a satellite without a readable position", (C) => C.state.channelDoc.querySelector("sat").setAttribute("angle", "north"), "Invalid orbital position: north"],
  ];
  for (const [name, edit, message] of failures) {
    test(`the export fails on ${name}, and validation reports it`, async () => {
      const result = await openEditExport(ctx.page, base, "list.bin", edit);
      assert.deepEqual(result, { error: message });
      const errors = await ctx.page.evaluate(() => C.validateDocuments(C.formatSteps().checkContainer).errors.map(C.validationText));
      assert.ok(errors.includes(message), errors.join("\n"));
    });
  }

  test("outside a CHL/BIN project there is nothing to export", async () => {
    const message = await ctx.page.evaluate(() => {
      C.resetWorkspace({ silent: true });
      try {
        C.exportChlJsonStream(C.currentProject());
      } catch (error) {
        return error.message;
      }
    });
    assert.equal(message, "The current project is not a CHL/BIN JSON Stream file.");
  });
});

describe("verified bytes", () => {
  const verify = (bytes, edit) =>
    ctx.page.evaluate(
      ({ bytes, edit }) => {
        openChl(bytes, "list.bin");
        new Function("C", `return (${edit})(C);`)(C);
        C.rebuildModels();
        try {
          return { bytes: exportChl().length };
        } catch (error) {
          return { error: error.message };
        }
      },
      { bytes: Array.from(bytes), edit: String(edit) },
    );

  test("a Windows-1252 file refuses a name it cannot store, naming the record and the whole character", async () => {
    const prefix = "The edited text contains a character that cannot be stored in the original Windows-1252 CHL/BIN encoding: ";
    const cases = [
      ["channelDoc", "channel", "name", "قناة", "ق (channel “قناة”)"],
      ["channelDoc", "channel", "name", "TRT 🇹🇷 HD", "🇹🇷 (channel “TRT 🇹🇷 HD”)"],
      ["channelDoc", "channel", "name", "Cafe\u0301 ✓", "e\u0301 (channel “Cafe\u0301 ✓”)"],
      ["channelDoc", "sat", "name", "Astra 👨‍👩‍👧", "👨‍👩‍👧 (satellite “Astra 👨‍👩‍👧”)"],
      ["favDoc", "fav", "favName", "⭐ News", "⭐ (favorite group “⭐ News”)"],
    ];
    for (const [doc, tag, attribute, name, named] of cases) {
      const edit = `(C) => C.state.${doc}.querySelector("${tag}").setAttribute("${attribute}", ${JSON.stringify(name)})`;
      assert.deepEqual(await verify(windows1252(compact(baseRecords()).join("\n") + "é"), edit), { error: prefix + named }, name);
    }
  });

  test("bytes that would read back as other records are refused before saving", async () => {
    // UTF-16LE without a mark is recognised by its zero bytes; names in Arabic script leave too few of them.
    const bytes = Buffer.from(compact(baseRecords()).join("\n"), "utf16le");
    const result = await verify(bytes, (C) => {
      for (const node of C.state.channelDoc.querySelectorAll("channel")) node.setAttribute("name", "قناة".repeat(1000));
    });
    assert.match(result.error ?? "", /^Invalid JSON object at byte 0: /);
  });
});
