// Pure conversions between list files and the editor's form; no page access here.
(function (root) {
  "use strict";

  // ---- Windows-1252 ----------------------------------------------------------

  // The 27 characters that Windows-1252 stores in 0x80..0x9F; the five unassigned
  // bytes there stand for the control character of the same number.
  const WIN1252_HIGH = [
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
    0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
    0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
    0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
  ];
  const WIN1252_BYTE_OF = new Map(
    WIN1252_HIGH.map((code, i) => [code, 0x80 + i]).filter(([code]) => code > 0xff)
  );
  const WIN1252_CHAR_OF = Uint16Array.from({ length: 256 }, (_, b) =>
    b >= 0x80 && b <= 0x9f ? WIN1252_HIGH[b - 0x80] : b
  );

  function decodeWindows1252(bytes) {
    const parts = [];
    const chunk = 0x8000;
    for (let at = 0; at < bytes.length; at += chunk) {
      const codes = new Uint16Array(Math.min(chunk, bytes.length - at));
      for (let i = 0; i < codes.length; i++) codes[i] = WIN1252_CHAR_OF[bytes[at + i]];
      parts.push(String.fromCharCode.apply(null, codes));
    }
    return parts.join("");
  }

  // The whole character the user sees around the code unit at `index`: a flag is two regional
  // indicators, a letter may carry combining marks, emoji may be joined into one. Only the text near
  // the index is segmented, so a long text costs no more than a short one.
  function graphemeAt(text, index) {
    const start = Math.max(0, index - 64);
    const segments = new Intl.Segmenter(undefined, { granularity: "grapheme" }).segment(text.slice(start, index + 64));
    return segments.containing(index - start).segment;
  }

  const storableInWindows1252 = (code) => code <= 0xff || WIN1252_BYTE_OF.has(code);

  // The first whole character of the text that Windows-1252 cannot store; "" when it stores them all.
  function firstUnstorableWindows1252(text) {
    const source = String(text ?? "");
    for (let i = 0; i < source.length; i++) {
      if (!storableInWindows1252(source.charCodeAt(i))) return graphemeAt(source, i);
    }
    return "";
  }

  function encodeWindows1252(text) {
    const out = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i);
      if (!storableInWindows1252(code)) {
        throw new Error(
          "The edited text contains a character that cannot be stored in the original Windows-1252 CHL/BIN encoding: " +
            graphemeAt(text, i)
        );
      }
      out[i] = code <= 0xff ? code : WIN1252_BYTE_OF.get(code);
    }
    return out;
  }

  // ---- Byte decoding ---------------------------------------------------------

  function toBytes(input) {
    if (input instanceof Uint8Array) return input;
    if (input instanceof ArrayBuffer) return new Uint8Array(input);
    if (ArrayBuffer.isView(input)) return new Uint8Array(input.buffer, input.byteOffset, input.byteLength);
    return Uint8Array.from(input || []);
  }

  function withoutLeadingMark(text) {
    const source = String(text ?? "");
    return source.charCodeAt(0) === 0xfeff ? source.slice(1) : source;
  }

  function markedEncoding(bytes) {
    if (bytes[0] === 0xff && bytes[1] === 0xfe) return { encoding: "utf-16le", length: 2 };
    if (bytes[0] === 0xfe && bytes[1] === 0xff) return { encoding: "utf-16be", length: 2 };
    if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return { encoding: "utf-8", length: 3 };
    return null;
  }

  // ASCII-heavy text in UTF-16 has a zero in every other byte.
  function unmarkedUtf16(bytes) {
    const length = Math.min(bytes.length, 8192);
    let even = 0, odd = 0, evenZero = 0, oddZero = 0;
    for (let i = 0; i < length; i++) {
      if (i % 2) {
        odd++;
        if (bytes[i] === 0) oddZero++;
      } else {
        even++;
        if (bytes[i] === 0) evenZero++;
      }
    }
    if (odd && oddZero / odd > 0.28 && evenZero / even < 0.08) return "utf-16le";
    if (even && evenZero / even > 0.28 && (odd ? oddZero / odd : 0) < 0.08) return "utf-16be";
    return null;
  }

  function decodeLenient(encoding, bytes) {
    return new TextDecoder(encoding, { ignoreBOM: true }).decode(bytes);
  }

  function inspectChannelListBytes(input) {
    const bytes = toBytes(input);
    if (!bytes.length) return { text: "", encoding: "utf-8", bom: false };
    let decoded;
    const mark = markedEncoding(bytes);
    const utf16 = mark ? null : unmarkedUtf16(bytes);
    if (mark) {
      decoded = { text: decodeLenient(mark.encoding, bytes.subarray(mark.length)), encoding: mark.encoding, bom: true };
    } else if (utf16) {
      decoded = { text: decodeLenient(utf16, bytes), encoding: utf16, bom: false };
    } else {
      try {
        decoded = { text: new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(bytes), encoding: "utf-8", bom: false };
      } catch {
        decoded = { text: decodeWindows1252(bytes), encoding: "windows-1252", bom: false };
      }
    }
    decoded.text = withoutLeadingMark(decoded.text);
    return decoded;
  }

  const SQLITE_SIGNATURE = "SQLite format 3\0";

  function hasSqliteSignature(input) {
    const bytes = toBytes(input);
    if (bytes.length < SQLITE_SIGNATURE.length) return false;
    for (let i = 0; i < SQLITE_SIGNATURE.length; i++) {
      if (bytes[i] !== SQLITE_SIGNATURE.charCodeAt(i)) return false;
    }
    return true;
  }

  // ---- Record stream reading -------------------------------------------------

  // Index after the "}" that closes the object opened at start (braces inside
  // strings do not count), or -1 when it is never closed.
  function objectEnd(text, start) {
    let depth = 0;
    let inString = false;
    for (let i = start; i < text.length; i++) {
      const c = text.charCodeAt(i);
      if (inString) {
        if (c === 0x5c) i++;
        else if (c === 0x22) inString = false;
      } else if (c === 0x22) inString = true;
      else if (c === 0x7b) depth++;
      else if (c === 0x7d && --depth === 0) return i + 1;
    }
    return -1;
  }

  // A JSON object starts with "{", optional blanks, then a member name or "}".
  // A brace byte in binary framing does not, and must not swallow the records after it.
  function opensObject(text, start) {
    let i = start + 1;
    while (i < text.length) {
      const c = text.charCodeAt(i);
      if (c !== 0x20 && c !== 0x09 && c !== 0x0a && c !== 0x0d) break;
      i++;
    }
    const next = text.charCodeAt(i);
    return next === 0x22 || next === 0x7d;
  }

  // Every JSON object of a stream that starts before `until`, with its place,
  // the first failure met, and whether the text ends inside a record.
  function scanObjects(source, until = source.length) {
    const found = [];
    let failure = "";
    let cut = false;
    let at = 0;
    for (;;) {
      const start = source.indexOf("{", at);
      if (start < 0 || start >= until) break;
      const opens = opensObject(source, start);
      if (!opens && failure) {
        at = start + 1;
        continue;
      }
      const closed = objectEnd(source, start);
      if (closed < 0 && opens) {
        cut = true;
        break;
      }
      const end = closed < 0 ? source.length : closed;
      try {
        found.push({ start, end, value: JSON.parse(source.slice(start, end)) });
        at = end;
      } catch (err) {
        failure ||= `Invalid JSON object at byte ${start}: ${err.message}`;
        at = opens ? end : start + 1;
      }
    }
    return { found, failure, cut };
  }

  // The text between the first "[" and the last "]", when that is a non-empty
  // JSON array of its own and not a member inside a record.
  function arrayForm(source) {
    const open = source.indexOf("[");
    const close = source.lastIndexOf("]");
    if (open < 0 || close < open) return null;
    let records;
    try {
      records = JSON.parse(source.slice(open, close + 1));
    } catch {
      return null;
    }
    if (!records.length) return null;
    const before = scanObjects(source, open).found;
    if (before.some((object) => object.end > open)) return null;
    return { open, close, records };
  }

  // One pass over the text: the array form, else every object of the stream
  // with the first failure met.
  function streamLayout(source) {
    const array = arrayForm(source);
    return array ? { array } : scanObjects(source);
  }

  const CUT_OFF = "The file ends inside a record: it looks cut off.";

  // Header members that count records, with the kind and type they count.
  const HEADER_COUNTS = [
    ["Sat", "sat", "satellites"],
    ["TP", "tp", "transponders"],
    ["FAV", "fav", "favorite groups"],
    ["ChTV", "tv", "TV channels"],
    ["CHRadio", "radio", "radio channels"],
  ];

  function countedKind(record) {
    const kind = recordKind(record);
    if (kind !== "ch") return kind;
    return /radio/i.test(String(record.TVType ?? "")) ? "radio" : "tv";
  }

  // Why a stream holds fewer records than it should, or "" when nothing is missing.
  function missingRecords(layout, records) {
    if (layout.cut) return CUT_OFF;
    const header = records.find((record) => recordKind(record) === "index");
    if (!header) return "";
    const held = new Map();
    for (const record of records) {
      const kind = countedKind(record);
      held.set(kind, (held.get(kind) || 0) + 1);
    }
    for (const [member, kind, what] of HEADER_COUNTS) {
      const promised = header[member];
      const count = held.get(kind) || 0;
      if (typeof promised === "number" && promised > count) {
        return `The file's header counts ${promised} ${what} but the file holds ${count}: it looks cut off.`;
      }
    }
    return "";
  }

  function layoutRecords(layout) {
    if (layout.array) return layout.array.records;
    if (layout.cut) throw new Error(CUT_OFF);
    if (!layout.found.length) {
      throw new Error(layout.failure || "No supported JSON records were found in the CHL/BIN file.");
    }
    return layout.found.map((object) => object.value);
  }

  const MAX_SEPARATOR_LENGTH = 128;

  // The gap that occurs most often between records; the first met wins a tie.
  function mostFrequentGap(source, found) {
    const counts = new Map();
    for (let i = 1; i < found.length; i++) {
      const gap = source.slice(found[i - 1].end, found[i].start);
      if (gap.length > MAX_SEPARATOR_LENGTH || /[{}]/.test(gap)) continue;
      counts.set(gap, (counts.get(gap) || 0) + 1);
    }
    let best = "";
    let bestCount = 0;
    for (const [gap, count] of counts) {
      if (count > bestCount) {
        best = gap;
        bestCount = count;
      }
    }
    return best;
  }

  function layoutStyle(source, layout) {
    const { array, found } = layout;
    if (array) {
      return {
        container: "array",
        separator: "",
        prefix: source.slice(0, array.open),
        suffix: source.slice(array.close + 1),
      };
    }
    if (!found.length) return { container: "stream", separator: "", prefix: "", suffix: "" };
    return {
      container: "stream",
      separator: mostFrequentGap(source, found),
      prefix: source.slice(0, found[0].start),
      suffix: source.slice(found[found.length - 1].end),
    };
  }

  function parseJsonStream(text) {
    const source = withoutLeadingMark(text);
    if (!source.trim()) throw new Error("The CHL/BIN file is empty.");
    return layoutRecords(streamLayout(source));
  }

  function inspectJsonStreamStyle(text) {
    const source = withoutLeadingMark(text);
    return layoutStyle(source, streamLayout(source));
  }

  // ---- Record stream writing -------------------------------------------------

  // Raw U+0080..U+009F would read back as other characters from a
  // Windows-1252 file, so they travel as escapes.
  function compactRecord(record) {
    return (JSON.stringify(record) ?? "null").replace(
      /[\u007f-\u009f]/g,
      (c) => "\\u00" + c.charCodeAt(0).toString(16)
    );
  }

  function serializeJsonStream(records, style) {
    if (!Array.isArray(records)) throw new Error("CHL/BIN export requires an array of records.");
    const { container, separator, prefix, suffix } = style || {};
    const written = records.map(compactRecord);
    const around = (inner) => String(prefix ?? "") + inner + String(suffix ?? "");
    if (container === "array") return around(`[${written.join(",")}]`);
    return around(written.join(String(separator ?? "")));
  }

  // ---- Text encoding ---------------------------------------------------------

  function encodeUtf16(text, bigEndian) {
    const out = new Uint8Array(text.length * 2);
    const high = bigEndian ? 0 : 1;
    for (let i = 0; i < text.length; i++) {
      const unit = text.charCodeAt(i);
      out[2 * i + high] = unit >> 8;
      out[2 * i + 1 - high] = unit & 0xff;
    }
    return out;
  }

  // The encoder is several times slower on one whole list than on slices of it.
  const UTF8_SLICE = 1 << 20;

  function encodeUtf8(text) {
    const encoder = new TextEncoder();
    const scratch = new Uint8Array(UTF8_SLICE * 3 + 3);
    const parts = [];
    let total = 0;
    for (let at = 0; at < text.length; ) {
      let end = Math.min(text.length, at + UTF8_SLICE);
      const last = text.charCodeAt(end - 1);
      if (last >= 0xd800 && last <= 0xdbff && end < text.length) end++; // a surrogate pair stays whole
      const { written } = encoder.encodeInto(text.slice(at, end), scratch);
      parts.push(scratch.slice(0, written));
      total += written;
      at = end;
    }
    const out = new Uint8Array(total);
    let offset = 0;
    for (const part of parts) {
      out.set(part, offset);
      offset += part.length;
    }
    return out;
  }

  const BYTE_ORDER_MARKS = { "utf-16le": [0xff, 0xfe], "utf-16be": [0xfe, 0xff] };
  const UTF8_MARK = [0xef, 0xbb, 0xbf];

  function encodeChannelListText(text, options) {
    const source = String(text ?? "");
    const encoding = String(options?.encoding || "utf-8").toLowerCase();
    let body;
    if (encoding === "utf-16le" || encoding === "utf-16be") body = encodeUtf16(source, encoding === "utf-16be");
    else if (encoding === "windows-1252") body = encodeWindows1252(source);
    else body = encodeUtf8(source);
    if (!options?.bom) return body;
    const mark = BYTE_ORDER_MARKS[encoding] || UTF8_MARK;
    const out = new Uint8Array(mark.length + body.length);
    out.set(mark);
    out.set(body, mark.length);
    return out;
  }

  // ---- Format detection ------------------------------------------------------

  const CHANNEL_LIST_KINDS = ["index", "sat", "tp", "ch"];

  function recordKind(record) {
    if (!record || typeof record !== "object") return "";
    return String(record.Type ?? record.type ?? "").trim().toLowerCase();
  }

  function holdsChannelList(records) {
    const kinds = new Set(records.map(recordKind));
    return CHANNEL_LIST_KINDS.every((kind) => kinds.has(kind));
  }

  function detectFormat(text, fileName) {
    const name = String(fileName ?? "").toLowerCase();
    if (name.endsWith(".nsvc")) return { id: "nsvc-sqlite", label: "NSVC SQLite" };
    const source = String(text ?? "");
    // \s also covers U+FEFF, so a leading mark is skipped with the blanks.
    const first = source[source.search(/\S/)];
    if (first === "<") return { id: "velmora-xml", label: "Velmora XML" };
    const binaryName = name.endsWith(".bin") || name.endsWith(".chl");
    if (first === "{" || first === "[" || binaryName) {
      // Records and their framing come from the same pass: the file is read once.
      const stream = withoutLeadingMark(source);
      const layout = stream.trim() ? streamLayout(stream) : null;
      let records = null;
      try {
        records = layout && layoutRecords(layout);
      } catch {
        // not a record stream: the rows below decide
      }
      if (!records && layout?.cut) records = layout.found.map((object) => object.value);
      if (records && holdsChannelList(records)) {
        const detected = { id: "chl-json-stream", label: "CHL/BIN JSON Stream", records, style: layoutStyle(stream, layout) };
        const problem = missingRecords(layout, records);
        return problem ? { ...detected, problem } : detected;
      }
    }
    if (binaryName) return { id: "unknown-binary", label: "Unknown CHL/BIN" };
    return { id: "unknown", label: "Unknown channel list" };
  }

  // ---- Orbital positions -----------------------------------------------------

  // Tenths of a degree eastwards, 0..3599, from a text such as "19.2E" or "30 W".
  function angleTextToNumber(text) {
    const cleaned = String(text ?? "").trim().toUpperCase().replaceAll("\u00b0", "");
    const match = /^(\d+)(?:\.(\d+))?\s*([EW]?)$/.exec(cleaned);
    if (!match) throw new Error(`Invalid orbital position: ${text}`);
    const [, whole, fraction = "", side] = match;
    // Decimal rounding on the digits themselves, halves upwards.
    const tenths = Number(whole) * 10 + Number(fraction[0] || 0) + (Number(fraction[1] || 0) >= 5 ? 1 : 0);
    if (tenths > 3600) throw new Error(`Orbital position is out of range: ${text}`);
    return side === "W" ? (3600 - tenths) % 3600 : tenths % 3600;
  }

  function angleNumberToText(number) {
    if (typeof number !== "number" || !Number.isFinite(number)) return "";
    const n = ((Math.round(number) % 3600) + 3600) % 3600;
    if (n === 0) return "0.0E";
    const tenths = n <= 1800 ? n : 3600 - n;
    return `${Math.floor(tenths / 10)}.${tenths % 10}${n <= 1800 ? "E" : "W"}`;
  }

  // ---- Channel names -----------------------------------------------------------

  // The comparable form of a channel or picon name: no accents, lower case, "&" as "and", no quality or
  // "tv"/"channel" words, and single blanks between runs of letters and digits. \b is ASCII-only here,
  // which is what the word rule means.
  const NAME_NOISE_WORDS = /\b(?:hd|sd|uhd|4k|tv|channel)\b/g;

  function normalizeChannelName(value) {
    return String(value ?? "")
      .normalize("NFKD")
      .replace(/[\u0300-\u036f]/g, "")
      .toLocaleLowerCase()
      .replaceAll("&", " and ")
      .replace(NAME_NOISE_WORDS, " ")
      .replace(/[^\p{L}\p{N}]+/gu, " ")
      .replace(/\s+/g, " ")
      .trim();
  }


  // ---- Transponder feeds -------------------------------------------------------

  // A number from a feed: blank is 0; decimal with fraction and exponent, or 0x/0o/0b integers; else NaN.
  function feedNumber(value) {
    if (typeof value === "number") return value;
    if (typeof value === "boolean") return value ? 1 : 0;
    if (typeof value !== "string") return NaN;
    const text = value.trim();
    if (text === "") return 0;
    if (/^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?$/.test(text)) return Number(text);
    const based = /^([+-]?)0([xob])([0-9a-f]+)$/i.exec(text);
    if (!based) return NaN;
    const radix = { x: 16, o: 8, b: 2 }[based[2].toLowerCase()];
    const digits = based[3];
    if (![...digits].every((d) => Number.parseInt(d, radix) < radix)) return NaN;
    const n = Number.parseInt(digits, radix);
    return based[1] === "-" ? -n : n;
  }

  // Halves upwards, negative halves too.
  const roundHalfUp = (n) => Math.floor(n + 0.5);

  function splitCsvLine(line, delimiter) {
    const values = [];
    let value = "";
    let quoted = false;
    for (let i = 0; i < line.length; i++) {
      const c = line[i];
      if (c === '"') {
        if (quoted && line[i + 1] === '"') {
          value += '"';
          i++;
        } else quoted = !quoted;
      } else if (c === delimiter && !quoted) {
        values.push(value);
        value = "";
      } else value += c;
    }
    values.push(value);
    return values;
  }

  function csvRows(text) {
    const lines = text.split("\n").map((line) => (line.endsWith("\r") ? line.slice(0, -1) : line)).filter((line) => line !== "");
    if (!lines.length) return [];
    const delimiter = lines[0].includes(";") ? ";" : ",";
    const headers = splitCsvLine(lines[0], delimiter).map((h) => h.trim().toLowerCase());
    return lines.slice(1).map((line) => {
      const values = splitCsvLine(line, delimiter);
      return Object.fromEntries(headers.map((h, i) => [h, values[i] ?? ""]));
    });
  }

  function jsonRows(text) {
    const data = JSON.parse(text);
    if (Array.isArray(data)) return data;
    if (data && Array.isArray(data.transponders)) return data.transponders;
    return [data];
  }

  // The first of the names whose value is there and not blank.
  function feedField(row, names) {
    if (!row || typeof row !== "object") return undefined;
    for (const name of names) {
      const value = row[name];
      if (value !== undefined && value !== null && String(value).trim() !== "") return value;
    }
    return undefined;
  }

  const FEED_POLARS = new Set(["H", "V", "L", "R"]);

  function feedRecord(row, fileName) {
    const text = (names) => {
      const value = feedField(row, names);
      return value === undefined ? undefined : String(value);
    };
    const polarText = (text(["polar", "polarity", "pol"]) ?? "").trim();
    return {
      satellite: (text(["satellite", "satellite_name", "satname", "name"]) ?? "").trim(),
      angle: (text(["angle", "orbital_position", "orbitalposition", "position", "sat_angle", "satangle"]) ?? "").trim(),
      freq: roundHalfUp(feedNumber(feedField(row, ["freq", "frequency", "frequency_mhz"]))),
      symbolrate: roundHalfUp(feedNumber(feedField(row, ["sr", "symbolrate", "symbol_rate"]))),
      polar: polarText.charAt(0).toUpperCase(),
      fec: text(["fec"]) ?? "Auto",
      system: text(["system", "standard", "dvb"]) ?? "",
      modulation: text(["modulation", "mod"]) ?? "",
      sourceFile: fileName ? String(fileName) : "",
    };
  }

  function parseManualTpFeed(text, fileName) {
    const body = withoutLeadingMark(String(text ?? "")).trim();
    if (!body) return [];
    const rows = body[0] === "[" || body[0] === "{" ? jsonRows(body) : csvRows(body);
    return rows
      .map((row) => feedRecord(row, fileName))
      .filter((r) => Number.isFinite(r.freq) && r.freq > 0 && Number.isFinite(r.symbolrate) && r.symbolrate > 0 && FEED_POLARS.has(r.polar));
  }

  function openPliPositionToAngle(value) {
    const n = feedNumber(typeof value === "string" || typeof value === "number" ? value : NaN);
    if (!Number.isFinite(n)) return "";
    if (n < 0) return `${(Math.abs(n) / 10).toFixed(1)}W`;
    if (n > 1800) return `${((3600 - n) / 10).toFixed(1)}W`;
    return `${(n / 10).toFixed(1)}E`;
  }

  // Attribute value → text; built as plain records so that only the listed numbers are found.
  const codeTable = (texts) => Object.fromEntries(texts.map((text, code) => [String(code), text]));
  const OPENPLI_POLARS = codeTable(["H", "V", "L", "R"]);
  const OPENPLI_FEC = codeTable(["Auto", "1/2", "2/3", "3/4", "5/6", "7/8", "8/9", "3/5", "4/5", "9/10", "6/7", "None", "1/4", "1/3", "2/5", "5/11", "7/9", "8/15", "11/15", "13/18", "9/20", "11/20", "23/36", "25/36", "13/45", "26/45", "28/45", "32/45", "77/90"]);
  const OPENPLI_MODULATION = codeTable(["Auto", "QPSK", "8PSK", "QAM16", "16APSK", "32APSK", "8APSK", "64APSK", "128APSK", "256APSK"]);
  const fromTable = (table, value, missing) => (value === undefined ? missing : Object.hasOwn(table, value) ? table[value] : value);

  const XML_ENTITIES = [["&quot;", '"'], ["&apos;", "'"], ["&lt;", "<"], ["&gt;", ">"], ["&amp;", "&"]];

  function decodeXmlValue(value) {
    let text = value;
    for (const [entity, char] of XML_ENTITIES) text = text.split(entity).join(char);
    return text.replace(/&#(?:(\d+)|x([0-9a-fA-F]+));/g, (whole, dec, hex) => {
      const code = dec !== undefined ? Number.parseInt(dec, 10) : Number.parseInt(hex, 16);
      return code <= 0x10ffff ? String.fromCodePoint(code) : whole;
    });
  }

  // name="value" or name='value' pairs; a later pair of the same name wins.
  function xmlAttributes(text) {
    const attributes = Object.create(null);
    for (const [, name, double, single] of text.matchAll(/([A-Za-z_][\w:.-]*)\s*=\s*(?:"([^"]*)"|'([^']*)')/g)) {
      attributes[name] = decodeXmlValue(double ?? single);
    }
    return attributes;
  }

  const OPENPLI_SATELLITE = /<sat\b([^>]*)>([\s\S]*?)<\/sat\s*>/gi;
  const OPENPLI_TRANSPONDER = /<transponder\b([^>]*?)(?:\/\s*>|>\s*<\/transponder\s*>)/gi;

  function parseOpenPliSatellitesXml(text, targetAngle) {
    const body = withoutLeadingMark(String(text ?? ""));
    if (!/<satellites[\s>]/i.test(body)) throw new Error("The OpenPLi feed is not a satellites.xml document.");
    const wanted = String(targetAngle ?? "").trim().toUpperCase();
    const records = [];
    for (const [, satAttributes, content] of body.matchAll(OPENPLI_SATELLITE)) {
      const sat = xmlAttributes(satAttributes);
      const angle = openPliPositionToAngle(sat.position);
      if (wanted && angle.toUpperCase() !== wanted) continue;
      const satellite = sat.name || angle || "OpenPLi satellite";
      for (const [, tpAttributes] of content.matchAll(OPENPLI_TRANSPONDER)) {
        const tp = xmlAttributes(tpAttributes);
        const freq = tp.frequency === undefined ? NaN : feedNumber(tp.frequency);
        const symbolrate = tp.symbol_rate === undefined ? NaN : feedNumber(tp.symbol_rate);
        const polar = Object.hasOwn(OPENPLI_POLARS, tp.polarization ?? "") ? OPENPLI_POLARS[tp.polarization] : "";
        if (!Number.isFinite(freq) || !Number.isFinite(symbolrate) || !polar) continue;
        records.push({
          satellite,
          angle,
          freq: roundHalfUp(freq / 1000),
          symbolrate: roundHalfUp(symbolrate / 1000),
          polar,
          fec: fromTable(OPENPLI_FEC, tp.fec_inner, "Auto"),
          system: tp.system === "1" ? "DVB-S2" : "DVB-S",
          modulation: fromTable(OPENPLI_MODULATION, tp.modulation, ""),
          sourceFile: "OpenPLi satellites.xml",
        });
      }
    }
    return records;
  }

  const ORV_ADAPTERS = {
    inspectChannelListBytes,
    decodeWindows1252,
    firstUnstorableWindows1252,
    hasSqliteSignature,
    parseJsonStream,
    inspectJsonStreamStyle,
    serializeJsonStream,
    encodeChannelListText,
    detectFormat,
    angleTextToNumber,
    angleNumberToText,
    normalizeChannelName,
    splitCsvLine,
    parseManualTpFeed,
    parseOpenPliSatellitesXml,
    openPliPositionToAngle,
  };
  root.ORV_ADAPTERS = ORV_ADAPTERS;
  if (typeof module === "object" && module.exports) module.exports = ORV_ADAPTERS;
})(typeof globalThis !== "undefined" ? globalThis : this);
