// Writing a ZIP archive of stored (uncompressed) entries: images are compressed already. Every size and
// offset is a 32-bit field and there is no ZIP64 form, so an archive must stay within 4 GiB.
import { crc32 } from "./crc32.js";
import { ZipError } from "./zip_error.js";

export const ZIP_SIZE_LIMIT = 0xffffffff;
const LOCAL_SIZE = 30;
const CENTRAL_SIZE = 46;
const END_SIZE = 22;
const VERSION = 20;
const UTF8_NAME = 0x0800;

// Local time; the format counts years from 1980 in 7 bits, so earlier years are written as 1980 and
// later ones as 2107.
export function zipDosDateTime(when) {
  const year = Math.min(Math.max(when.getFullYear(), 1980), 2107);
  return {
    time: when.getHours() * 2048 + when.getMinutes() * 32 + Math.floor(when.getSeconds() / 2),
    date: (year - 1980) * 512 + (when.getMonth() + 1) * 32 + when.getDate(),
  };
}

// Little-endian fields written in order: [bytes, value] pairs.
function record(length, fields) {
  const out = new Uint8Array(length);
  const view = new DataView(out.buffer);
  let at = 0;
  for (const [size, value] of fields) {
    if (size === 2) view.setUint16(at, value, true);
    else view.setUint32(at, value, true);
    at += size;
  }
  return out;
}

function zipLocalHeader(name, crc, size, { time, date }) {
  const out = record(LOCAL_SIZE + name.length, [
    [4, 0x04034b50], [2, VERSION], [2, UTF8_NAME], [2, 0], [2, time], [2, date], [4, crc], [4, size], [4, size], [2, name.length], [2, 0],
  ]);
  out.set(name, LOCAL_SIZE);
  return out;
}

function zipCentralHeader(name, crc, size, offset, { time, date }) {
  const out = record(CENTRAL_SIZE + name.length, [
    [4, 0x02014b50], [2, VERSION], [2, VERSION], [2, UTF8_NAME], [2, 0], [2, time], [2, date], [4, crc], [4, size], [4, size],
    [2, name.length], [2, 0], [2, 0], [2, 0], [2, 0], [4, 0], [4, offset],
  ]);
  out.set(name, CENTRAL_SIZE);
  return out;
}

function zipEnd(count, centralSize, centralOffset) {
  return record(END_SIZE, [[4, 0x06054b50], [2, 0], [2, 0], [2, count], [2, count], [4, centralSize], [4, centralOffset], [2, 0]]);
}

// The archive's length for entries of {nameLength, size}.
export function zipArchiveSize(entries) {
  return entries.reduce((sum, { nameLength, size }) => sum + LOCAL_SIZE + CENTRAL_SIZE + 2 * nameLength + size, END_SIZE);
}

// Writes entries one after another through `write(chunk)` (which may return a promise), then the central
// directory; nothing but the central headers is kept.
export class ZipWriter {
  constructor(write) {
    this.write = write;
    this.offset = 0;
    this.central = [];
    this.centralSize = 0;
  }

  async add(name, bytes, when) {
    const crc = crc32(bytes);
    const stamp = zipDosDateTime(when);
    const local = zipLocalHeader(name, crc, bytes.length, stamp);
    const header = zipCentralHeader(name, crc, bytes.length, this.offset, stamp);
    // Checked again while writing: an image may have changed size since it was measured.
    if (this.offset + local.length + bytes.length + this.centralSize + header.length + END_SIZE > ZIP_SIZE_LIMIT) throw new ZipError("archive-too-large");
    await this.write(local);
    await this.write(bytes);
    this.central.push(header);
    this.centralSize += header.length;
    this.offset += local.length + bytes.length;
  }

  async finish() {
    for (const header of this.central) await this.write(header);
    await this.write(zipEnd(this.central.length, this.centralSize, this.offset));
  }
}
