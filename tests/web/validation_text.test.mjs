// XML-safe characters, as validation and repair read them.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { xmlSafeText } from "../../web/app/workspace/xml_safe.js";

describe("xmlSafeText", () => {
  const cases = [
    ["plain text stays", "Astra 19.2E", "Astra 19.2E"],
    ["tab, line feed and carriage return stay", "a\tb\nc\rd", "a\tb\nc\rd"],
    ["C0 controls go", "\u0000A\u0001B\u0008C\u000B\u000C\u001FD", "ABCD"],
    ["C1 controls such as a DVB emphasis byte stay", "\u0086News\u0087", "\u0086News\u0087"],
    ["U+FFFE and U+FFFF go, U+FFFD stays", "x\uFFFEy\uFFFFz\uFFFD", "xyz\uFFFD"],
    ["the private use area stays", "\uE000\uF8FF", "\uE000\uF8FF"],
    ["paired surrogates (emoji, flags) stay", "📺 🇹🇷", "📺 🇹🇷"],
    ["an unpaired high surrogate goes", "a\uD83Db", "ab"],
    ["an unpaired low surrogate goes", "a\uDC00b", "ab"],
    ["a reversed pair goes", "\uDE00\uD83D", ""],
    ["Arabic stays", "قناة الأخبار", "قناة الأخبار"],
  ];
  for (const [name, input, expected] of cases) test(name, () => assert.equal(xmlSafeText(input), expected));

  test("anything that is not a string reads as its text", () => {
    assert.equal(xmlSafeText(null), "");
    assert.equal(xmlSafeText(undefined), "");
    assert.equal(xmlSafeText(11362), "11362");
  });
});
