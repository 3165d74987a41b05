// The well-formedness scan gives the same verdict and counts whether a text comes whole or in pieces cut
// anywhere: inside a tag, a reference, a value, the declaration or a surrogate pair.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Malformed, Scanner, scanText } from "../../web/app/workspace/xml_scan.js";

// Long enough that the scan goes on before the last piece: the declaration waits for 200 characters.
const PAD = `<pad v="${"p".repeat(240)}"/>`;
const TEXTS = [
  `<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\n<LIST>${PAD}\n  <a x="1" y="&amp;&#10;&#x1F600;" />\n  <b>t &lt; x &gt; y</b>\n</LIST>\n`,
  `<LIST>${PAD}<a x="1" y="2"/><a x="1" y="2"/><a z="\u{1F1E9}\u{1F1EA}"/></LIST>`,
  `<LIST a = "1" >${PAD}</LIST >`,
  `<LIST>${PAD}<a x="1" x="2"/></LIST>`,
  `<LIST>${PAD}<a></b></LIST>`,
  `<LIST>${PAD}</LIST><LIST/>`,
  `<LIST>${PAD}&foo;</LIST>`,
  `<LIST>${PAD}]]></LIST>`,
  `<LIST>${PAD}`,
  `<LIST>${PAD}</LIST>x`,
  ` <?xml version="1.0"?><L>${PAD}</L>`,
];

// {counts, colon} of a scan, or "malformed".
function verdict(feed) {
  const scanner = new Scanner();
  try {
    feed(scanner);
    return { counts: Object.fromEntries(scanner.finish()), colon: scanner.colon };
  } catch (error) {
    if (error instanceof Malformed) return "malformed";
    throw error;
  }
}

test("a text cut anywhere into two or three pieces scans as the whole text does", () => {
  for (const text of TEXTS) {
    const whole = verdict((scanner) => scanner.feed(text, true));
    for (let cut = 0; cut <= text.length; cut++) {
      const pieces = [text.slice(0, cut), text.slice(cut, cut + 7), text.slice(cut + 7)];
      assert.deepEqual(verdict((scanner) => pieces.forEach((piece) => scanner.feed(piece))), whole, `${JSON.stringify(text)} cut at ${cut}`);
    }
  }
});

test("the whole-text scan answers counts and refuses what is not XML", () => {
  assert.deepEqual(Object.fromEntries(scanText(TEXTS[1]).counts), { LIST: 1, pad: 1, a: 3 });
  for (const text of TEXTS.slice(3)) assert.throws(() => scanText(text), Malformed, text);
});

test("records scanned apart and placed in a text give the verdict of the whole text", () => {
  const RECORDS = [
    ['<a x="1" />', '<a x="2" />', "<b>t &amp; u</b>"],
    ['<a x="1" />', '<p:a x="1" />'],
    ['<a x="1" q:y="2" />'],
    ['<a x="1" x="2" />'],
    ['<a x="1">'],
    ["<a/><a/>"],
    ["text <a/> &lt; more"],
    ["<a>]]></a>"],
    ["</a>"],
    ['<a x="&bad;" />'],
  ];
  for (const records of RECORDS) {
    const head = `<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\n<LIST>\n`;
    const whole = verdict((scanner) => scanner.feed(`${head}${records.map((r) => `  ${r}\n`).join("")}</LIST>\n`, true));
    const placed = verdict((scanner) => {
      // Each record held on its own first, as a checker holds lines from one text to the next.
      const held = records.map((record) => {
        try {
          return new Scanner().fragment(`  ${record}\n`);
        } catch (error) {
          return error;
        }
      });
      scanner.feed(head);
      for (const line of held) {
        if (line instanceof Error) throw line;
        scanner.place(line);
      }
      scanner.feed("</LIST>\n");
    });
    assert.deepEqual(placed, whole, records.join(" "));
  }
});

test("a placed record stands only inside the root element", () => {
  const record = new Scanner().fragment('<a x="1" />\n');
  for (const before of ["", "<L/>\n", "<L>\n  <b"]) {
    const scanner = new Scanner();
    scanner.feed(before);
    assert.throws(() => scanner.place(record), Malformed, JSON.stringify(before));
  }
});
