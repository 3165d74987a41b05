// Checks that the texts the writer makes read back as the documents they were made from, and that a
// document can be written at all. Names with a colon are left to the browser's parser, which also checks
// their namespaces.
import { parseXml, serialize } from "./xml.js";
import { changedSinceSafe } from "./xml_safe.js";
import { Malformed, NOT_XML_CHAR, Scanner, fail, scanText } from "./xml_scan.js";

// Element name → how many the text holds; throws "<label> is not valid XML." as parsing would.
export function checkWellFormed(text, label) {
  const value = String(text);
  let scanned;
  try {
    scanned = scanText(value);
  } catch (error) {
    if (error instanceof Malformed) throw new Error(`${label} is not valid XML.`);
    throw error;
  }
  return scanned.colon ? parsedCounts(value, label) : scanned.counts;
}

// The counts of a text with prefixed names, as the browser's parser reads it.
export const parsedCounts = (value, label) => elementCounts(parseXml(value, label));

// The check that a written document reads back as it stands: well-formed, with as many elements of each
// name as the document holds.
export function checkReadsBack(doc, text, label) {
  checkSameCounts(elementCounts(doc), checkWellFormed(text, label), label);
}

// Element name → how many a document holds.
export function elementCounts(doc) {
  const counts = new Map();
  for (const element of doc.getElementsByTagName("*")) counts.set(element.nodeName, (counts.get(element.nodeName) ?? 0) + 1);
  return counts;
}

export function checkSameCounts(expected, counts, label) {
  const same = expected.size === counts.size && Array.from(counts).every(([name, count]) => expected.get(name) === count);
  if (!same) throw new Error(`${label} does not read back as written.`);
}

// Every element and text node of a document, in order.
function* allNodes(doc) {
  const walker = doc.createTreeWalker(doc, 0x5 /* elements and texts */);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) yield node;
}

// Whether a document can be written as XML that reads back, without writing it: the writer escapes
// markup and names come from the document, so what remains is that every name is a valid XML name and
// every value a text XML can hold. A document read from a text and known to be safe since is checked
// only where it changed. Documents with prefixed names are written and read back instead.
export function checkWritable(doc, label) {
  const scanner = new Scanner();
  try {
    for (const node of changedSinceSafe(doc) ?? allNodes(doc)) {
      if (node.nodeType === 3) {
        if (NOT_XML_CHAR.test(node.data)) fail();
        continue;
      }
      scanner.name(node.nodeName);
      for (const name of node.getAttributeNames()) {
        scanner.name(name);
        if (NOT_XML_CHAR.test(node.getAttribute(name))) fail();
      }
    }
  } catch (error) {
    if (error instanceof Malformed) throw new Error(`${label} is not valid XML.`);
    throw error;
  }
  if (scanner.colon) checkReadsBack(doc, serialize(doc), label);
}

// The validation's container check of a Velmora XML pair ({channelDoc, favDoc}): both can be written.
export function checkXmlPair({ channelDoc, favDoc }) {
  checkWritable(channelDoc, "Generated channel XML");
  if (favDoc) checkWritable(favDoc, "Generated favorites XML");
}
