// Picon names: the normalised channel name, stems, variants, words, similarity, safe file names and the
// export names of a whole set.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { describe, test } from "node:test";
import { cleanPiconName, piconExtension, piconFileName, piconMime, piconNameVariants, piconSimilarity, piconTokenSet } from "../../web/app/workspace/picon_names.js";
import { uniquePiconExportNames } from "../../web/app/workspace/picon_export_names.js";

const { normalizeChannelName } = createRequire(import.meta.url)("../../web/adapters.js");

describe("normalizeChannelName", () => {
  const cases = [
    ["Télé Café", "tele cafe"],
    ["Tom & Jerry", "tom and jerry"],
    ["BBC One HD", "bbc one"],
    ["HDTV Channel 4K", "hdtv"],
    ["Rai-Uno__(SD)", "rai uno"],
    // Word boundaries are ASCII: "_" joins "4k" to the word before it, Arabic letters do not.
    ["Sport1_4K", "sport1 4k"],
    ["قناةtv العربية", "قناة العربية"],
    ["  Ｎ２４  ", "n24"],
    ["", ""],
    [null, ""],
  ];
  for (const [input, expected] of cases) test(JSON.stringify(input), () => assert.equal(normalizeChannelName(input), expected));
});

describe("stems, variants and words", () => {
  test("variants: stem, reduced, without blanks, numbers unpadded; repeats and empty ones left out", () => {
    assert.deepEqual(piconNameVariants("Kanal 007 HEVC.png"), ["kanal 007 hevc", "kanal 007", "kanal007", "kanal 7"]);
    assert.deepEqual(piconNameVariants("Arte.png"), ["arte"]);
    assert.deepEqual(piconNameVariants("HD.png"), []);
  });

  test("only words longer than one character count, so similarity needs them", () => {
    assert.deepEqual([...piconTokenSet("Movie Max 2 X.png")], ["movie", "max"]);
    assert.equal(piconSimilarity("Movie Max.png", "Movie Max Premium"), 67);
    assert.equal(piconSimilarity("x.png", "X"), 0);
  });

  test("extension and image type", () => {
    const cases = [["Arte.PNG", ".png", "image/png"], ["logo.JPEG", ".jpeg", "image/jpeg"], ["a.webp", ".webp", "image/webp"], ["noext", ".png", "image/png"], ["a.toolong", ".png", "image/png"]];
    for (const [name, ext, mime] of cases) assert.deepEqual([piconExtension(name), piconMime(piconExtension(name))], [ext, mime], name);
  });
});

describe("file names", () => {
  const cases = [
    ["A/B: C. ", ".png", "A B C.png"],
    ["", ".png", "unnamed-picon.png"],
    ["...", ".jpg", "unnamed-picon.jpg"],
    ['Tab\there*?"<>|', ".png", "Tab here.png"],
    ["Arte.PNG", ".png", "Arte.PNG"],
    ["../../etc/passwd", ".png", ".. .. etc passwd.png"],
  ];
  for (const [value, ext, expected] of cases) test(`cleanPiconName ${JSON.stringify(value)}`, () => assert.equal(cleanPiconName(value, ext), expected));

  test("an edited picon's other image extension is replaced, not kept before .png", () => {
    assert.equal(piconFileName("logo.jpg", ".png"), "logo.png");
    assert.equal(piconFileName("Sat.1", ".png"), "Sat.1.png");
  });
});

describe("uniquePiconExportNames", () => {
  const picon = (proposedName, extra = {}) => ({ name: "file.png", ext: ".png", proposedName, ...extra });
  const names = (list) => uniquePiconExportNames(list).map((entry) => entry.name);

  test("repeats in any case are numbered from the second on", () => {
    assert.deepEqual(names([picon("Arte.png"), picon("arte.png"), picon("Arte.png")]), ["Arte.png", "arte (2).png", "Arte (3).png"]);
  });

  test("generated names are not checked against proposed ones", () => {
    assert.deepEqual(names([picon("Arte.png"), picon("Arte.png"), picon("Arte (2).png")]), ["Arte.png", "Arte (2).png", "Arte (2).png"]);
  });

  test("edited picons are PNG; without a proposed name the file name is used with its own extension", () => {
    const edited = picon("logo.jpg", { ext: ".jpg", editedBlob: { size: 1 } });
    assert.deepEqual(names([edited, { name: "Das Erste.JPG", ext: ".jpg" }]), ["logo.png", "Das Erste.JPG"]);
  });
});
