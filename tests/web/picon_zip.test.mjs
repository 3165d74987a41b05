// The picon ZIP reader against archives made here, hostile ones included, and the writer read back.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { deflateRawSync } from "node:zlib";
import { describe, test } from "node:test";
import { findZipEocd, parsePiconZipEntries, readPiconZipEntry } from "../../web/app/codecs/zip_reader.js";
import { ZipWriter, zipArchiveSize, zipDosDateTime } from "../../web/app/codecs/zip_writer.js";
import { crc32 } from "../../web/app/codecs/crc32.js";
import { zipArchive } from "../support/zip_archive.mjs";

createRequire(import.meta.url)("../../web/adapters.js");

const text = (bytes) => Buffer.from(bytes).toString("latin1");
const refusals = (archive) => archive.refused.map((error) => [error.code, error.message]);
// Bytes that start as a PNG does, then the text: enough for the reader, which looks only at the start.
const PNG_START = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const png = (text) => Buffer.concat([PNG_START, Buffer.from(text)]);

describe("reading", () => {
  test("image entries are kept by their last path element; folders and other files are skipped", async () => {
    const archive = parsePiconZipEntries(
      zipArchive([
        { path: "logos/", data: "" },
        { path: "readme.txt", data: "hello" },
        { path: "logos/Arte.PNG", data: png("arte image ".repeat(50)) },
        { path: "ZDF.jpg", data: png("zdf"), method: 0 },
      ]),
    );
    assert.deepEqual(
      archive.entries.map(({ name, path, size, method }) => ({ name, path, size, method })),
      [
        { name: "Arte.PNG", path: "logos/Arte.PNG", size: 558, method: 8 },
        { name: "ZDF.jpg", path: "ZDF.jpg", size: 11, method: 0 },
      ],
    );
    assert.equal(text(await readPiconZipEntry(archive, archive.entries[0])), text(png("arte image ".repeat(50))));
    assert.equal(text(await readPiconZipEntry(archive, archive.entries[1])), text(png("zdf")));
  });

  test("a name without the UTF-8 flag is Windows-1252", () => {
    const archive = parsePiconZipEntries(zipArchive([{ path: Buffer.from([0x80, 0x2e, 0x70, 0x6e, 0x67]), utf8: false, data: "x" }]));
    assert.equal(archive.entries[0].name, "€.png");
  });

  test("the end record is found behind a comment, not behind more than 65,535 bytes", () => {
    const zip = zipArchive([{ path: "a.png", data: "a" }]);
    assert.equal(findZipEocd(Buffer.concat([zip, Buffer.alloc(65535)])), zip.length - 22);
    assert.throws(() => parsePiconZipEntries(Buffer.concat([zip, Buffer.alloc(65536)])), { message: "The ZIP end record was not found." });
  });

  test("an archive refused whole", () => {
    const good = [{ path: "a.png", data: "a" }];
    const cases = [
      [Buffer.from("not a zip at all"), "The ZIP end record was not found."],
      [zipArchive(good, { count: 0xffff }), "ZIP64 archives are not supported yet."],
      [zipArchive(good, { centralOffset: 3 }), "Invalid ZIP central directory."],
      [zipArchive(good, { centralOffset: 0xfffffff0 }), "Invalid ZIP central directory."],
      [zipArchive(good, { count: 2 }), "Invalid ZIP central directory."],
    ];
    for (const [bytes, message] of cases) assert.throws(() => parsePiconZipEntries(bytes), { message });
  });

  test("entries refused one by one when the directory already shows them wrong; the others are kept", () => {
    const archive = parsePiconZipEntries(
      zipArchive([
        { path: "../evil.png", data: "e" },
        { path: "logos/../../evil.png", data: "e" },
        { path: "/etc/evil.png", data: "e" },
        { path: "far.png", data: "f", localOffset: 0x7fffffff },
        { path: "lying.png", data: "stored", method: 0, size: 3 },
        { path: "huge.png", data: "h", size: 0x40000000 },
        { path: "locked.png", data: png("l"), flags: 0x0801 },
        { path: "fine.png", data: "fine" },
      ]),
    );
    assert.deepEqual(archive.entries.map((entry) => entry.name), ["fine.png"]);
    assert.deepEqual(refusals(archive), [
      ["unsafe-name", "Refused ZIP entry ../evil.png: its name leads out of the archive's folder."],
      ["unsafe-name", "Refused ZIP entry logos/../../evil.png: its name leads out of the archive's folder."],
      ["unsafe-name", "Refused ZIP entry /etc/evil.png: its name leads out of the archive's folder."],
      ["outside", "Refused ZIP entry far.png: its data lies outside the archive."],
      ["size-mismatch", "Refused ZIP entry lying.png: its stated sizes disagree."],
      ["too-large", "Refused ZIP entry huge.png: it is larger than 32 MB, too large for a picon."],
      ["encrypted", "Refused ZIP entry locked.png: it is encrypted."],
    ]);
  });

  test("entries whose data is wrong fail when read, each with its name, and never hang", async () => {
    const bomb = Buffer.alloc(8 * 1048576);
    const cases = [
      [{ path: "header.png", data: "x", localSignature: 0x12345678 }, "Invalid ZIP entry: header.png"],
      [{ path: "bomb.png", data: bomb, size: 1000 }, "Invalid ZIP entry: bomb.png (it inflates past its stated size)"],
      [{ path: "short.png", data: "abc", size: 10 }, "Invalid ZIP entry: short.png (its compressed data is damaged)"],
      [{ path: "cut.png", data: "abcdefgh".repeat(100), compressedSize: 3 }, "Invalid ZIP entry: cut.png (its compressed data is damaged)"],
      [{ path: "odd.png", data: "x", method: 12 }, "Unsupported ZIP compression method 12 for odd.png"],
      [{ path: "damaged.png", data: png("d"), crc: 0x12345678 }, "Refused ZIP entry damaged.png: its data does not match its checksum."],
      [{ path: "stored.png", data: png("s"), method: 0, crc: 0 }, "Refused ZIP entry stored.png: its data does not match its checksum."],
      [{ path: "notes.png", data: "just text" }, "Refused ZIP entry notes.png: it is not a PNG, JPG or WebP picture."],
      [{ path: "short.webp", data: "RIFF\0\0\0\0WEB" }, "Refused ZIP entry short.webp: it is not a PNG, JPG or WebP picture."],
    ];
    for (const [entry, message] of cases) {
      const archive = parsePiconZipEntries(zipArchive([entry]));
      await assert.rejects(readPiconZipEntry(archive, archive.entries[0]), { message }, entry.path);
    }
    assert.ok(deflateRawSync(bomb).length < 20000, "the bomb is small before it is inflated");
  });

  test("PNG, JPEG and WebP pictures read, whatever their names say", async () => {
    const pictures = [
      ["a.png", png("")],
      ["b.jpg", Buffer.from([0xff, 0xd8, 0xff, 0xe0, 0, 0x10])],
      ["c.webp", Buffer.from("RIFF\x24\0\0\0WEBPVP8 ", "latin1")],
      ["d.png", Buffer.from([0xff, 0xd8, 0xff, 0xdb])],
    ];
    const archive = parsePiconZipEntries(zipArchive(pictures.map(([path, data]) => ({ path, data }))));
    for (const [i, [, data]] of pictures.entries()) assert.deepEqual(Buffer.from(await readPiconZipEntry(archive, archive.entries[i])), data);
  });
});

describe("writing", () => {
  test("CRC-32 as ZIP computes it", () => {
    assert.equal(crc32(Buffer.from("abc")), 0x352441c2);
    assert.equal(crc32(Buffer.alloc(0)), 0);
  });

  test("DOS time and date, local; years before 1980 are written as 1980 with their own month and day", () => {
    assert.deepEqual(zipDosDateTime(new Date(1975, 5, 15, 13, 45, 31)), { time: 13 * 2048 + 45 * 32 + 15, date: 0 * 512 + 6 * 32 + 15 });
    assert.deepEqual(zipDosDateTime(new Date(2025, 0, 31, 9, 45, 0)), { time: 9 * 2048 + 45 * 32, date: 45 * 512 + 32 + 31 });
  });

  test("three entries: the end record counts them and points past their headers and data; the reader reads them back", async () => {
    const chunks = [];
    const zip = new ZipWriter((chunk) => void chunks.push(chunk));
    const entries = [["Arte.png", png("arte")], ["Das Erste.png", png("das erste!")], ["قناة.png", png("q")]];
    for (const [name, data] of entries) await zip.add(new TextEncoder().encode(name), data, new Date(2025, 0, 31));
    await zip.finish();
    const archive = Buffer.concat(chunks);
    const end = archive.subarray(archive.length - 22);
    const locals = entries.reduce((sum, [name, data]) => sum + 30 + Buffer.byteLength(name) + data.length, 0);
    assert.deepEqual([end.readUInt32LE(0), end.readUInt16LE(8), end.readUInt16LE(10), end.readUInt32LE(16), end.readUInt32LE(12)], [0x06054b50, 3, 3, locals, archive.length - 22 - locals]);
    assert.equal(archive.length, zipArchiveSize(entries.map(([name, data]) => ({ nameLength: Buffer.byteLength(name), size: data.length }))));
    const read = parsePiconZipEntries(archive);
    assert.deepEqual(read.entries.map((entry) => entry.name), entries.map(([name]) => name));
    assert.deepEqual(await Promise.all(read.entries.map(async (entry) => text(await readPiconZipEntry(read, entry)))), entries.map(([, data]) => text(data)));
  });

  test("an entry that would take the archive past 4 GiB is refused before it is written", async () => {
    const written = [];
    const zip = new ZipWriter((chunk) => void written.push(chunk));
    zip.offset = 0xffffffff - 100;
    await assert.rejects(zip.add(Buffer.from("a.png"), Buffer.alloc(50), new Date()), { code: "archive-too-large" });
    assert.deepEqual(written, []);
  });
});
