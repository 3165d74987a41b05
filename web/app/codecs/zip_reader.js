// Reading picons from a ZIP archive held in memory: the central directory once, each image only when it
// is needed. Every size and offset is checked against the archive, so a damaged or hostile archive is
// refused (whole, or entry by entry) instead of being read out of bounds or inflated without end; an
// entry read is the picture its checksum vouches for, or refused.
import { isPiconImageName } from "../workspace/picon_names.js";
import { crc32 } from "./crc32.js";
import { pictureKind } from "./picture_kind.js";
import { ZipError } from "./zip_error.js";
import { adapters } from "../workspace/page_scripts.js";

const END_SIZE = 22;
const LONGEST_COMMENT = 65535;
const CENTRAL_SIZE = 46;
const LOCAL_SIZE = 30;
const ENCRYPTED = 0x0001;
// A picon is a small logo; a larger entry is refused before anything is inflated.
const PICON_ENTRY_LIMIT = 32 * 1048576;

const u16 = (bytes, at) => bytes[at] | (bytes[at + 1] << 8);
const u32 = (bytes, at) => (bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24)) >>> 0;
const signatureAt = (bytes, at, third, fourth) => bytes[at] === 0x50 && bytes[at + 1] === 0x4b && bytes[at + 2] === third && bytes[at + 3] === fourth;

// The end record's position, searched from the end over the longest comment; −1 when there is none.
export function findZipEocd(bytes) {
  const lowest = Math.max(0, bytes.length - END_SIZE - LONGEST_COMMENT);
  for (let at = bytes.length - END_SIZE; at >= lowest; at--) if (signatureAt(bytes, at, 0x05, 0x06)) return at;
  return -1;
}

const utf8 = new TextDecoder("utf-8");
// Not every engine's TextDecoder maps 0x80–0x9F as Windows-1252 does; the adapter's table does.

const leavesFolder = (path) => path.startsWith("/") || path.split(/[\\/]/).includes("..");

// Why an image entry cannot be read, or null; only what the central directory says is known here.
function refusal(entry, centralOffset) {
  const { path: name } = entry;
  if (leavesFolder(name)) return new ZipError("unsafe-name", { name });
  if (entry.flags & ENCRYPTED) return new ZipError("encrypted", { name });
  if (entry.size > PICON_ENTRY_LIMIT || entry.compressedSize > PICON_ENTRY_LIMIT) return new ZipError("too-large", { name, limit: PICON_ENTRY_LIMIT });
  if (entry.localOffset + LOCAL_SIZE + entry.compressedSize > centralOffset) return new ZipError("outside", { name });
  if (entry.method === 0 && entry.compressedSize !== entry.size) return new ZipError("size-mismatch", { name });
  return null;
}

// `entries`: the image entries kept; `refused`: a ZipError for each image entry that cannot be read.
export function parsePiconZipEntries(buffer) {
  const bytes = buffer instanceof Uint8Array ? buffer : new Uint8Array(buffer);
  const end = findZipEocd(bytes);
  if (end < 0) throw new ZipError("no-end");
  const total = u16(bytes, end + 10);
  if (total === 0xffff) throw new ZipError("zip64");
  const centralOffset = u32(bytes, end + 16);
  const entries = [];
  const refused = [];
  let at = centralOffset;
  for (let i = 0; i < total; i++) {
    if (at + CENTRAL_SIZE > end || !signatureAt(bytes, at, 0x01, 0x02)) throw new ZipError("central");
    const nameLength = u16(bytes, at + 28);
    const next = at + CENTRAL_SIZE + nameLength + u16(bytes, at + 30) + u16(bytes, at + 32);
    if (next > end) throw new ZipError("central");
    const nameBytes = bytes.subarray(at + CENTRAL_SIZE, at + CENTRAL_SIZE + nameLength);
    const flags = u16(bytes, at + 8);
    const path = flags & 0x0800 ? utf8.decode(nameBytes) : adapters().decodeWindows1252(nameBytes);
    const entry = {
      name: path.slice(path.lastIndexOf("/") + 1),
      path,
      size: u32(bytes, at + 24),
      compressedSize: u32(bytes, at + 20),
      method: u16(bytes, at + 10),
      localOffset: u32(bytes, at + 42),
      flags,
      crc: u32(bytes, at + 16),
    };
    at = next;
    if (path.endsWith("/") || !isPiconImageName(path)) continue;
    const problem = refusal(entry, centralOffset);
    if (problem) refused.push(problem);
    else entries.push(entry);
  }
  return { bytes, centralOffset, entries, refused };
}

// The compressed bytes go in a piece at a time, each once the stream wants more, so that what one piece
// inflates to stays bounded; the reader's side reports any failure.
const FEED_PIECE = 65536;
async function feed(writer, data) {
  try {
    for (let at = 0; at < data.length; at += FEED_PIECE) {
      await writer.ready;
      writer.write(data.subarray(at, at + FEED_PIECE)).catch(() => {});
    }
    await writer.close();
  } catch {}
}

// Raw deflate through the browser's own stream, stopped as soon as it passes `size`. Written to directly:
// a stream made from a Blob costs ten times as much, which counts when every entry is read as it loads.
async function inflateRaw(data, size, name) {
  let stream;
  try {
    stream = new DecompressionStream("deflate-raw");
  } catch {
    throw new ZipError("no-inflate");
  }
  feed(stream.writable.getWriter(), data);
  const reader = stream.readable.getReader();
  const out = new Uint8Array(size);
  let length = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (length + value.length > size) throw new ZipError("entry-overflow", { name });
      out.set(value, length);
      length += value.length;
    }
  } catch (error) {
    reader.cancel().catch(() => {});
    throw error instanceof ZipError ? error : new ZipError("entry-damaged", { name });
  }
  if (length !== size) throw new ZipError("entry-damaged", { name });
  return out;
}

async function entryData(archive, entry) {
  const { bytes, centralOffset } = archive;
  const { localOffset: at, name } = entry;
  if (at + LOCAL_SIZE > centralOffset || !signatureAt(bytes, at, 0x03, 0x04)) throw new ZipError("entry", { name });
  const start = at + LOCAL_SIZE + u16(bytes, at + 26) + u16(bytes, at + 28);
  if (start + entry.compressedSize > centralOffset) throw new ZipError("entry", { name });
  const data = bytes.subarray(start, start + entry.compressedSize);
  if (entry.method === 0) return data;
  if (entry.method === 8) return inflateRaw(data, entry.size, name);
  throw new ZipError("method", { method: entry.method, name });
}

// The entry's image bytes. The data's length and checksum are the central directory's, so entries
// followed by a data descriptor read as well.
export async function readPiconZipEntry(archive, entry) {
  const data = await entryData(archive, entry);
  if (crc32(data) !== entry.crc) throw new ZipError("crc-mismatch", { name: entry.name });
  if (!pictureKind(data)) throw new ZipError("not-a-picture", { name: entry.name });
  return data;
}
