import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { channelCountry } from "../../web/app/workspace/channel_country.js";
import { codeFromFlagEmoji, flagInfo } from "../../web/app/workspace/flags.js";

const channel = (attrs) => ({ node: { getAttribute: (name) => attrs[name] ?? null } });

describe("the country of a channel", () => {
  const cases = [
    ["UK in the name, BBC as provider", { name: "UK News", provider: "BBC" }, "GB"],
    ["a Turksat name", { name: "Turksat Test" }, "TR"],
    ["an explicit code wins over the name", { name: "Turksat Test", country_code: "de" }, "DE"],
    ["country, then orv_country, first two letters", { name: "x", orv_country: "sau" }, "SA"],
    ["Egyptian and Turkish words: the earlier rule", { name: "TRT Nile" }, "EG"],
    ["Arabic words need no boundary", { name: "قناة تركيا" }, "TR"],
    ["a non-ASCII letter counts as punctuation: no boundary before a leading Č", { name: "ČT Sport" }, "INT"],
    ["a word inside a longer one is no match", { name: "Bukharest" }, "INT"],
    ["the audio language when nothing else hints", { name: "Info", audio_lang: "pol,eng" }, "PL"],
    ["the audio language cut at a semicolon, any case", { name: "Info", audio_lang: "GER;eng" }, "DE"],
    ["an unknown audio language", { name: "Info", audio_lang: "xyz" }, "INT"],
    ["no hints at all", { name: "Info" }, "INT"],
  ];
  for (const [title, attrs, code] of cases) test(title, () => assert.equal(channelCountry(channel(attrs)).code, code));

  test("no hint gives the international info", () => {
    assert.deepEqual(channelCountry(channel({ name: "Info" })), { code: "INT", flag: "🌐", name: "International" });
  });
});

describe("country info and flag emoji", () => {
  test("an unknown code keeps its text as name", () => assert.deepEqual(flagInfo("zz"), { code: "ZZ", flag: "🌐", name: "ZZ" }));

  const emoji = [
    ["🇹🇷", "TR"],
    ["🇹🇷 ", ""],
    ["🇹", ""],
    ["🇹🇷🇩🇪", ""],
    ["TR", ""],
  ];
  for (const [text, code] of emoji) test(`codeFromFlagEmoji(${JSON.stringify(text)}) is ${JSON.stringify(code)}`, () => assert.equal(codeFromFlagEmoji(text), code));
});
