// Flag pictures: the front end's own files, the flag picture service for the rest, and flag emoji in names.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";
import { flagImageSource, flagMarkup, renderSatelliteDisplayName } from "../../web/app/views/flag_pictures.js";

createRequire(import.meta.url)("../../web/emoji_data.js");
const WEB = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../web");
const LOCAL = "ae iq jo kw ma ps qa sa sy tn al ba bg cz de eg es fr gb gr hr hu it nl pl pt ro rs ru sk tr ua us".split(" ");

describe("flag pictures", () => {
  test("the 33 local codes name files of the web tree, PNG for the first ten", () => {
    for (const [i, code] of LOCAL.entries()) {
      const source = flagImageSource(code.toUpperCase());
      assert.equal(source, `/assets/flags/${code}.${i < 10 ? "png" : "svg"}`);
      assert.ok(existsSync(path.join(WEB, source)), source);
    }
  });

  test("other two-letter codes go to the service; anything else has no picture", () => {
    const cases = [
      ["jp", "https://flagcdn.com/w40/jp.png"],
      [" br ", "https://flagcdn.com/w40/br.png"],
      ["GB-ENG", ""],
      ["INT", ""],
      ["t1", ""],
      ["", ""],
      [undefined, ""],
    ];
    for (const [code, source] of cases) assert.equal(flagImageSource(code), source, String(code));
  });

  test("flagMarkup: a lazy picture that names its code, or nothing", () => {
    assert.equal(flagMarkup({ code: "tr" }), '<img class="country-flag-image" src="/assets/flags/tr.svg" alt="TR flag" loading="lazy">');
    assert.equal(flagMarkup({ code: "GB-ENG" }), "");
  });
});

describe("satellite names", () => {
  test("each pair of regional indicators becomes its flag picture; other text, a subdivision flag too, is only escaped", () => {
    assert.equal(
      renderSatelliteDisplayName("🇹🇷 TurkSat <42E> & 🇯🇵"),
      '<img class="satellite-name-flag" src="/assets/flags/tr.svg" alt="🇹🇷" title="Türkiye"> TurkSat &lt;42E&gt; &amp; ' +
        '<img class="satellite-name-flag" src="https://flagcdn.com/w40/jp.png" alt="🇯🇵" title="Japan">',
    );
    const england = "🏴󠁧󠁢󠁥󠁮󠁧󠁿";
    assert.equal(renderSatelliteDisplayName(`Sky ${england}`), `Sky ${england}`);
  });
});
