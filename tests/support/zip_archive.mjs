// ZIP archives made by the tests, independent of the page's writer; every field can be set wrong on
// purpose. An entry: {path, data, method (8 deflated, 0 stored), utf8, and any header field to force:
// localSignature, flags, crc, compressedSize, size, localOffset}.
import { crc32, deflateRawSync } from "node:zlib";

const flags = (entry) => entry.flags ?? (entry.utf8 === false ? 0 : 0x0800);

function localHeader(entry, nameBytes, stored) {
  const out = Buffer.alloc(30 + nameBytes.length);
  out.writeUInt32LE(entry.localSignature ?? 0x04034b50, 0);
  out.writeUInt16LE(20, 4);
  out.writeUInt16LE(flags(entry), 6);
  out.writeUInt16LE(entry.method, 8);
  out.writeUInt32LE(entry.crc ?? crc32(entry.data), 14);
  out.writeUInt32LE(stored.length, 18);
  out.writeUInt32LE(entry.data.length, 22);
  out.writeUInt16LE(nameBytes.length, 26);
  nameBytes.copy(out, 30);
  return out;
}

function centralHeader(entry, nameBytes, stored, offset) {
  const out = Buffer.alloc(46 + nameBytes.length);
  out.writeUInt32LE(0x02014b50, 0);
  out.writeUInt16LE(20, 4);
  out.writeUInt16LE(20, 6);
  out.writeUInt16LE(flags(entry), 8);
  out.writeUInt16LE(entry.method, 10);
  out.writeUInt32LE(entry.crc ?? crc32(entry.data), 16);
  out.writeUInt32LE(entry.compressedSize ?? stored.length, 20);
  out.writeUInt32LE(entry.size ?? entry.data.length, 24);
  out.writeUInt16LE(nameBytes.length, 28);
  out.writeUInt32LE(entry.localOffset ?? offset, 42);
  nameBytes.copy(out, 46);
  return out;
}

// `count` and `centralOffset` replace the end record's own values; `trailing` bytes follow it.
export function zipArchive(entries, { count, centralOffset, trailing = Buffer.alloc(0) } = {}) {
  const parts = [];
  const central = [];
  let offset = 0;
  for (const given of entries) {
    const entry = { method: 8, ...given, data: Buffer.from(given.data ?? "") };
    const nameBytes = Buffer.isBuffer(entry.path) ? entry.path : Buffer.from(entry.path, "utf8");
    const stored = entry.method === 8 ? deflateRawSync(entry.data) : entry.data;
    const local = localHeader(entry, nameBytes, stored);
    central.push(centralHeader(entry, nameBytes, stored, offset));
    parts.push(local, stored);
    offset += local.length + stored.length;
  }
  const centralBytes = Buffer.concat(central);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(count ?? entries.length, 8);
  end.writeUInt16LE(count ?? entries.length, 10);
  end.writeUInt32LE(centralBytes.length, 12);
  end.writeUInt32LE(centralOffset ?? offset, 16);
  return Buffer.concat([...parts, centralBytes, end, trailing]);
}
