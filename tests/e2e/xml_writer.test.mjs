// The writer's lines for records, which the browser's own serializer writes, match the receiver's form.
import assert from "node:assert/strict";
import { test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { openWorkspacePage } from "./workspace_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openWorkspacePage });

// [what, source of the list (the record is its first record), attributes then set on it, the record's line]
const CASES = [
  ["markup and both quotes escaped", `<LIST><c/></LIST>`, { v: `&<>"'` }, `<c v="&amp;&lt;&gt;&quot;&apos;" />`],
  ["tab, line feed and return as references", `<LIST><c/></LIST>`, { v: "a\tb\nc\rd" }, `<c v="a&#9;b&#10;c&#13;d" />`],
  ["non-ASCII, emoji and a lone surrogate kept", `<LIST><c/></LIST>`, { v: "é€😀\ud800" }, `<c v="é€😀\ud800" />`],
  ["no attributes", `<LIST><c/></LIST>`, {}, `<c />`],
  ["attributes in document order", `<LIST><c b="2" a="1"/></LIST>`, { z: "0" }, `<c b="2" a="1" z="0" />`],
  ["the word xmlns in a value", `<LIST><c/></LIST>`, { name: "xmlns'" }, `<c name="xmlns&apos;" />`],
  [
    "a prefixed attribute declared on the parent gains no declaration",
    `<LIST xmlns:p="urn:p"><c p:x="1"/></LIST>`,
    {},
    `<c p:x="1" />`,
  ],
  ["a declaration of its own kept", `<LIST><c xmlns:p="urn:p" p:x="1"/></LIST>`, {}, `<c xmlns:p="urn:p" p:x="1" />`],
];

test("records are written in the receiver's form whatever their values", async () => {
  const lines = await ctx.page.evaluate(
    (cases) =>
      cases.map(([, source, attributes]) => {
        const doc = W.parseXml(source, "T");
        const record = doc.documentElement.firstElementChild;
        for (const [name, value] of Object.entries(attributes)) record.setAttribute(name, value);
        return W.serialize(doc).split("\n")[2];
      }),
    CASES,
  );
  CASES.forEach(([what, , , expected], i) => assert.equal(lines[i], `  ${expected}`, what));
});

test("a list longer than a step of writing is written whole, each line once, in order", async () => {
  const { text, expected } = await ctx.page.evaluate(() => {
    const doc = W.parseXml("<LIST><a/><b/></LIST>", "T");
    const expected = ["<LIST>", "  <a>"];
    const fill = (tag, count) => {
      const section = doc.getElementsByTagName(tag)[0];
      for (let i = 0; i < count; i++) {
        section.appendChild(doc.createElement("c")).setAttribute("n", `${tag}${i}`);
        expected.push(`    <c n="${tag}${i}" />`);
      }
    };
    fill("a", 9001);
    expected.push("  </a>", "  <b>");
    fill("b", 4000);
    expected.push("  </b>", "</LIST>", "");
    return { text: W.serialize(doc), expected: expected.join("\n") };
  });
  // After the declaration line.
  assert.equal(text.slice(text.indexOf("\n") + 1), expected);
});
