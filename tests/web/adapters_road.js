// Opens list bytes the way the editor does and writes them back unedited.
const adapters = require("../../web/adapters.js");

function bytes(...parts) {
  return Buffer.concat(parts.map((part) => (typeof part === "string" ? Buffer.from(part, "utf8") : Buffer.from(part))));
}

function reopenAndSave(fileBytes) {
  const decoded = adapters.inspectChannelListBytes(fileBytes);
  const records = adapters.parseJsonStream(decoded.text);
  const style = adapters.inspectJsonStreamStyle(decoded.text);
  const text = adapters.serializeJsonStream(records, style);
  const saved = Buffer.from(adapters.encodeChannelListText(text, decoded));
  return { decoded, records, style, saved };
}

module.exports = { adapters, bytes, reopenAndSave };
