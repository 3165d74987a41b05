// A refused ZIP archive or entry: an English message, with a code and its values so the page can say it
// in its own language.
const MESSAGES = {
  "no-end": () => "The ZIP end record was not found.",
  zip64: () => "ZIP64 archives are not supported yet.",
  central: () => "Invalid ZIP central directory.",
  entry: ({ name }) => `Invalid ZIP entry: ${name}`,
  "entry-overflow": ({ name }) => `Invalid ZIP entry: ${name} (it inflates past its stated size)`,
  "entry-damaged": ({ name }) => `Invalid ZIP entry: ${name} (its compressed data is damaged)`,
  "no-inflate": () => "This browser engine cannot decompress ZIP files. Open the extracted folder instead.",
  method: ({ method, name }) => `Unsupported ZIP compression method ${method} for ${name}`,
  "unsafe-name": ({ name }) => `Refused ZIP entry ${name}: its name leads out of the archive's folder.`,
  outside: ({ name }) => `Refused ZIP entry ${name}: its data lies outside the archive.`,
  "size-mismatch": ({ name }) => `Refused ZIP entry ${name}: its stated sizes disagree.`,
  encrypted: ({ name }) => `Refused ZIP entry ${name}: it is encrypted.`,
  "crc-mismatch": ({ name }) => `Refused ZIP entry ${name}: its data does not match its checksum.`,
  "not-a-picture": ({ name }) => `Refused ZIP entry ${name}: it is not a PNG, JPG or WebP picture.`,
  "too-large": ({ name, limit }) => `Refused ZIP entry ${name}: it is larger than ${limit / 1048576} MB, too large for a picon.`,
  "archive-too-large": () => "The picon ZIP would be larger than 4 GiB, which a ZIP without ZIP64 cannot hold. Export fewer picons.",
};

export class ZipError extends Error {
  constructor(code, params = {}) {
    super(MESSAGES[code](params));
    this.name = "ZipError";
    this.code = code;
    this.params = params;
  }
}
