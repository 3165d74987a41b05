// Which picture the bytes hold, by the signature each format starts with: "png", "jpeg", "webp", or
// null for anything else (a text file named .png, for one).
const startsWith = (bytes, signature, at = 0) => signature.every((byte, i) => bytes[at + i] === byte);
const ascii = (text) => Array.from(text, (c) => c.charCodeAt(0));

const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const JPEG = [0xff, 0xd8, 0xff];

export function pictureKind(bytes) {
  if (startsWith(bytes, PNG)) return "png";
  if (startsWith(bytes, JPEG)) return "jpeg";
  if (startsWith(bytes, ascii("RIFF")) && startsWith(bytes, ascii("WEBP"), 8)) return "webp";
  return null;
}
