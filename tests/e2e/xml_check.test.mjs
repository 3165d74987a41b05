// The fast read-back check agrees with the browser's XML parser on written lists and on damaged ones.
import assert from "node:assert/strict";
import { test } from "node:test";
import fc from "fast-check";
import { useServiceAndBrowser } from "./harness.mjs";
import { favListXml, mainListXml, openWorkspacePage } from "./workspace_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openWorkspacePage });

// Verdicts of the check and of DOMParser for each text: true when it reads as XML.
function verdicts(texts) {
  return ctx.page.evaluate((texts) => {
    const parses = (text) => {
      try {
        W.parseXml(text, "T");
        return true;
      } catch {
        return false;
      }
    };
    const passes = (text) => {
      try {
        W.checkWellFormed(text, "T");
        return true;
      } catch (error) {
        if (error.message !== "T is not valid XML.") throw error;
        return false;
      }
    };
    return texts.map((text) => [passes(text), parses(text)]);
  }, texts);
}

const CASES = [
  `<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\n<LIST>\n  <a x="1" y="&amp;&#10;&#x1F600;" />\n  <b>t &lt; x &gt; y</b>\n</LIST>\n`,
  `<LIST><a x="1" x="2"/></LIST>`,
  `<LIST><a x="<"/></LIST>`,
  `<LIST><a x='"'/></LIST>`,
  `<LIST><a></b></LIST>`,
  `<LIST/><LIST/>`,
  `<LIST>&foo;</LIST>`,
  `<LIST>&#0;</LIST>`,
  `<LIST>&#x110000;</LIST>`,
  `<LIST>]]></LIST>`,
  `<LIST>\u0001</LIST>`,
  `<LIST a="1"b="2"/>`,
  ` <?xml version="1.0"?><L/>`,
  `<1a/>`,
  `<LIST>`,
  `x<LIST/>`,
  `<LIST/>x`,
  `<ns:LIST xmlns:ns="urn:x"/>`,
  `<ns:LIST/>`,
  `<LIST><é ü="1"/></LIST>`,
  `<LIST>\uD800</LIST>`,
  `<LIST a = "1" ></LIST >`,
  `<LIST>\n&#9; <a b="1!9"/></LIST>`,
  `<LIST><a x="1" y="2"/><a x="1" y="2" y="3"/></LIST>`,
  `<LIST><a x="1" y="2"/><a x="1" y='2'/><a x="1" y="2"/></LIST>`,
  `<LIST><a x="1" y="2"/><a x="1" y="&bad;"/></LIST>`,
  `<LIST><a x.y="1"/><a xzy="1"/></LIST>`,
];

test("written lists and a table of faults get the parser's verdict", async () => {
  const written = await ctx.page.evaluate(
    (lists) => lists.map((text) => W.serialize(W.parseXml(text, "T"))),
    [mainListXml({ tv: 5 }), favListXml()],
  );
  const texts = [...written, ...CASES];
  const results = await verdicts(texts);
  const disagreements = texts.filter((_, i) => results[i][0] !== results[i][1]);
  assert.deepEqual(disagreements, []);
  assert.deepEqual(results.slice(0, 3).map(([check]) => check), [true, true, true]);
});

// The browser's parser takes "</" inside an attribute value, which XML forbids; the check refuses it.
const PARSER_QUIRK = /="[^"]*<\/[^"]*"/;

test("random damage to a written list gets the parser's verdict", async () => {
  const [written] = await ctx.page.evaluate((text) => [W.serialize(W.parseXml(text, "T"))], mainListXml({ tv: 3 }));
  const pieces = ["<", ">", "&", '"', "'", "=", "/", " ", ";", "#", "x", "]]>", "!", "?", ":", "\u0001", "é", "&amp;", "&#9;", "<a>", "</a>"];
  const damage = fc.record({
    at: fc.nat({ max: written.length - 1 }),
    cut: fc.nat({ max: 3 }),
    piece: fc.constantFrom(...pieces),
  });
  const damaged = fc.sample(fc.array(damage, { minLength: 1, maxLength: 3 }), { numRuns: 400, seed: 20261216 }).map((edits) =>
    edits.reduce((text, { at, cut, piece }) => text.slice(0, at) + piece + text.slice(at + cut), written),
  );
  const results = await verdicts(damaged);
  const disagreements = damaged.filter((text, i) => results[i][0] !== results[i][1] && !(results[i][1] && PARSER_QUIRK.test(text)));
  assert.deepEqual(disagreements, []);
});

test("a text that parses but holds other elements than the document does not read back", async () => {
  const message = await ctx.page.evaluate(() => {
    const doc = W.parseXml("<LIST><a/><a/></LIST>", "T");
    try {
      W.checkReadsBack(doc, "<LIST><a/></LIST>", "Generated channel XML");
      return null;
    } catch (error) {
      return error.message;
    }
  });
  assert.equal(message, "Generated channel XML does not read back as written.");
});

test("a document is writable exactly when its written text parses", async () => {
  const results = await ctx.page.evaluate((list) => {
    const edits = [
      () => {},
      (doc) => doc.querySelector("channel").setAttribute("name", "Bad\u0001name"),
      (doc) => doc.querySelector("channel").appendChild(doc.createTextNode("x\u0002")),
      (doc) => doc.querySelector("channel").setAttribute("name", "Fine & <fine> \"quoted\"\t\u00e9"),
      (doc) => doc.documentElement.appendChild(doc.createElement("ns:extra")),
    ];
    const verdict = (fn) => {
      try {
        fn();
        return true;
      } catch {
        return false;
      }
    };
    return edits.map((edit) => {
      const doc = W.parseXml(list, "T");
      edit(doc);
      return [verdict(() => W.checkWritable(doc, "T")), verdict(() => W.parseXml(W.serialize(doc), "T"))];
    });
  }, mainListXml());
  assert.deepEqual(results, [
    [true, true],
    [false, false],
    [false, false],
    [true, true],
    [false, false],
  ]);
});

test("a text checked beside the page gets the same verdicts, against the document as it was, and carries the text", async () => {
  const results = await ctx.page.evaluate(async (list) => {
    const { textCheck } = await import("/app/commands/checked_text.js");
    const doc = (text) => W.parseXml(text, "T");
    const cases = [
      [doc(list), W.serialize(doc(list))],
      [doc("<LIST><a/></LIST>"), "<LIST><a></LIST>"],
      [doc("<LIST><a/><a/></LIST>"), "<LIST><a/></LIST>"],
      [doc('<ns:LIST xmlns:ns="urn:x"><a q="é &amp; 🎬"/></ns:LIST>'), '<ns:LIST xmlns:ns="urn:x"><a q="é &amp; 🎬"/></ns:LIST>'],
      [doc('<ns:LIST xmlns:ns="urn:x"/>'), "<ns:LIST/>"],
    ];
    return Promise.all(
      cases.map(async ([document, text]) => {
        // The writer hands the text on in pieces.
        const check = textCheck(document, "L");
        for (const piece of [text.slice(0, 9), text.slice(9)]) check.add(piece);
        const checked = check.end();
        // An edit made meanwhile does not change what the text is checked against.
        document.documentElement.appendChild(document.createElement("late"));
        try {
          const content = await checked.content;
          return JSON.parse(`"${await content.blob.text()}"`) === text;
        } catch (error) {
          return error.message;
        }
      }),
    );
  }, mainListXml({ tv: 5 }));
  assert.deepEqual(results, [true, "L is not valid XML.", "L does not read back as written.", true, "L is not valid XML."]);
});

test("record lines the checker holds from one text to the next give the same verdicts and texts as lines sent whole", async () => {
  const results = await ctx.page.evaluate(async () => {
    const { textCheck } = await import("/app/commands/checked_text.js");
    const record = (name) => `<a n="${name}" />`;
    // A writer's piece: its lines, and the record text of each line that is a record.
    const piece = (names, { open = false, close = false, indent = "  " } = {}) => {
      const lines = open ? ["<?xml version='1.0' encoding='UTF-8' standalone='no' ?>", "<L>"] : [];
      const records = [];
      for (const name of names) {
        records[lines.length] = name.startsWith("<") ? name : record(name);
        lines.push(indent + records[lines.length]);
      }
      if (close) lines.push("</L>");
      return { lines, records };
    };
    const documentOf = (count) => W.parseXml(`<L>${"<a/>".repeat(count)}</L>`, "T");
    const check = async (count, pieces) => {
      const text = textCheck(documentOf(count), "T");
      for (const p of pieces) text.add(p);
      try {
        return JSON.parse(`"${await (await text.end().content).blob.text()}"`);
      } catch (error) {
        return error.message;
      }
    };
    const first = await check(3, [piece(["x", "y"], { open: true }), piece(["z"], { close: true })]);
    return [
      first,
      // Held lines again, one line edited, a new order, another indentation.
      await check(3, [piece(["z", "y"], { open: true }), piece(["x 2"], { close: true })]),
      await check(2, [piece(["y"], { open: true, indent: "    " }), piece(["z"], { close: true })]),
      // A held line counts as the element it is: one record too many does not read back.
      await check(2, [piece(["x", "y", "z"], { open: true, close: true })]),
      // A held line outside the root element, and a line that is no element, fail wherever they stand.
      await check(1, [piece(["x"]), piece([], { open: true, close: true })]),
      await check(1, [piece(["<a n='1'"], { open: true, close: true })]),
      await check(1, [piece(["<a n='1'"], { open: true, close: true })]),
    ];
  });
  const declaration = "<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\n";
  assert.deepEqual(results, [
    `${declaration}<L>\n  <a n="x" />\n  <a n="y" />\n  <a n="z" />\n</L>\n`,
    `${declaration}<L>\n  <a n="z" />\n  <a n="y" />\n  <a n="x 2" />\n</L>\n`,
    `${declaration}<L>\n    <a n="y" />\n  <a n="z" />\n</L>\n`,
    "T does not read back as written.",
    "T is not valid XML.",
    "T is not valid XML.",
    "T is not valid XML.",
  ]);
});
