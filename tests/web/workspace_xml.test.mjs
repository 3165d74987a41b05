import assert from "node:assert/strict";
import { describe, test } from "node:test";
import {
  angleNumberToText,
  angleTextToNumber,
  normalizePolar,
  serialize,
} from "../../web/app/workspace/xml.js";
import { cdata, comment, doc, el, instruction, text } from "./workspace_fake_dom.mjs";

const DECLARATION = "<?xml version='1.0' encoding='UTF-8' standalone='no' ?>";

describe("serialize", () => {
  test("writes the receiver's layout: declaration, two-blank indent, ' />' for empty elements, final line feed", () => {
    const tree = doc(
      el(
        "LIST",
        {},
        text("\n\t"),
        el("satellite", {}, el("sat", { name: "Astra", angle: "19.2E", LNB: "9750" }, el("TP", { freq: "11362", polar: "H" }))),
        comment(" groups "),
        el("fav_group", {}),
        el("dvbs_video_list", {}, text("\n  ")),
      ),
    );
    assert.equal(
      serialize(tree),
      [
        DECLARATION,
        "<LIST>",
        "  <satellite>",
        '    <sat name="Astra" angle="19.2E" LNB="9750">',
        '      <TP freq="11362" polar="H" />',
        "    </sat>",
        "  </satellite>",
        "  <fav_group />",
        "  <dvbs_video_list />",
        "</LIST>",
        "",
      ].join("\n"),
    );
  });

  test("escapes attribute values in order (& first) and text only for &, < and >", () => {
    const tree = doc(el("LIST", {}, el("channel", { name: `A&B <x> "q" 'a' &lt;` }), el("note", {}, text(`1 < 2 & "3" > 'z'`))));
    const lines = serialize(tree).split("\n");
    assert.equal(lines[2], '  <channel name="A&amp;B &lt;x&gt; &quot;q&quot; &apos;a&apos; &amp;lt;" />');
    assert.equal(lines[3], `  <note>1 &lt; 2 &amp; "3" &gt; 'z'</note>`);
  });

  test("keeps line breaks and tabs inside attribute values as character references", () => {
    const tree = doc(el("LIST", { name: "two\nlines\tand\rreturn" }));
    assert.equal(serialize(tree).split("\n")[1], '<LIST name="two&#10;lines&#9;and&#13;return" />');
  });

  const textCases = [
    ["non-blank text children are joined untrimmed", [text(" a "), comment("c"), text("b ")], "<e> a b </e>"],
    ["blank text children are left out", [text("  "), text("x"), text("\n")], "<e>x</e>"],
    ["only blank text writes an empty element", [text(" \n\t ")], "<e />"],
    ["CDATA, comments and instructions are never written", [cdata("raw"), comment("c"), instruction("pi")], "<e />"],
    ["text beside child elements is dropped", [text("lost"), el("k", {})], "<e>\n  <k />\n</e>"],
  ];
  for (const [name, children, expected] of textCases) {
    test(name, () => {
      assert.equal(serialize(doc(el("e", {}, ...children))), `${DECLARATION}\n${expected}\n`);
    });
  }

  test("refuses a document without a root", () => {
    assert.throws(() => serialize(doc(null)), { message: "XML document has no root element." });
  });
});

describe("angles", () => {
  const readCases = [
    ["19.2E", 192],
    ["19.2 E", 192],
    ["19.2°E", 192],
    [" 19.2 e ", 192],
    ["19.2", 192],
    ["19.25E", 193],
    ["12.45E", 125],
    ["30W", 3300],
    ["0W", 0],
    ["360E", 0],
    ["180.0E", 1800],
    ["0.04W", 0],
  ];
  for (const [input, expected] of readCases) {
    test(`${JSON.stringify(input)} reads as ${expected}`, () => assert.equal(angleTextToNumber(input), expected));
  }

  const failures = [
    ["360.1E", "Orbital position is out of range: 360.1E"],
    ["400W", "Orbital position is out of range: 400W"],
    ["12.5X", "Invalid orbital position: 12.5X"],
    ["", "Invalid orbital position: "],
    ["-5E", "Invalid orbital position: -5E"],
    ["E", "Invalid orbital position: E"],
  ];
  for (const [input, message] of failures) {
    test(`${JSON.stringify(input)} fails with "${message}"`, () => assert.throws(() => angleTextToNumber(input), { message }));
  }

  const writeCases = [
    [0, "0.0E"],
    [192, "19.2E"],
    [1800, "180.0E"],
    [1801, "179.9W"],
    [3300, "30.0W"],
    [-50, "5.0W"],
    [3600, "0.0E"],
    [191.5, "19.2E"],
    [7392, "19.2E"],
    [NaN, ""],
    [Infinity, ""],
    ["192", ""],
  ];
  for (const [input, expected] of writeCases) {
    test(`${String(input)} is written ${JSON.stringify(expected)}`, () => assert.equal(angleNumberToText(input), expected));
  }

  test("30W written back reads 30.0W", () => assert.equal(angleNumberToText(angleTextToNumber("30W")), "30.0W"));
});

test("normalizePolar maps every spelling to its normal form and anything else to H", () => {
  const cases = [
    [" vertical ", "V"], ["v", "V"], ["1", "V"], [1, "V"],
    ["Horizontal", "H"], ["0", "H"],
    ["left", "L"], ["2", "L"],
    ["RIGHT", "R"], ["3", "R"],
    ["Q", "H"], ["", "H"], [null, "H"], [undefined, "H"], ["constructor", "H"],
  ];
  for (const [input, expected] of cases) assert.equal(normalizePolar(input), expected, `input ${JSON.stringify(input)}`);
});
