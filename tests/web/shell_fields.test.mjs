import assert from "node:assert/strict";
import { describe, test } from "node:test";
import { fieldHtml } from "../../web/app/views/fields.js";

describe("editor form fields", () => {
  test("an input escapes its value and label and turns typing aids off", () => {
    assert.equal(
      fieldHtml("satName", `Name <"A&B">`, `Sky 'UK' <HD> & "more"`),
      '<div class="field"><label for="satName">Name &lt;&quot;A&amp;B&quot;&gt;</label>' +
        '<input id="satName" type="text" value="Sky &#39;UK&#39; &lt;HD&gt; &amp; &quot;more&quot;" autocomplete="off" spellcheck="false"></div>',
    );
  });

  test("a select box chooses the option equal to the value as text", () => {
    const html = fieldHtml("tpPolar", "Polarity", 10600, { options: ["H", "10600", "<V>"], full: true, disabled: true });
    assert.equal(
      html,
      '<div class="field full"><label for="tpPolar">Polarity</label><select id="tpPolar" disabled>' +
        '<option value="H">H</option><option value="10600" selected>10600</option><option value="&lt;V&gt;">&lt;V&gt;</option></select></div>',
    );
  });

  test("an option given as a value and a label shows the label and carries the value", () => {
    assert.equal(
      fieldHtml("chHd", "Quality", "1", { options: [["0", "SD"], ["1", "HD"]] }),
      '<div class="field"><label for="chHd">Quality</label><select id="chHd"><option value="0">SD</option><option value="1" selected>HD</option></select></div>',
    );
  });

  test("an empty or missing value leaves every option unchosen and the input empty", () => {
    assert.ok(!fieldHtml("x", "X", undefined, { options: ["", "A"] }).includes('value="A" selected'));
    assert.match(fieldHtml("x", "X", null, { type: "number" }), /type="number" value=""/);
  });

  test("the keyboard button names its input and follows its state", () => {
    const html = fieldHtml("channelName", "Name", "BBC", { keyboard: true, disabled: true });
    assert.match(html, /<input id="channelName"[^>]* disabled><button type="button" class="keyboard-btn" data-keyboard-target="channelName" title="Application keyboard, Emoji and Flags"[^>]* disabled>⌨<\/button>/);
    assert.doesNotMatch(fieldHtml("tpFreq", "Frequency", "11362", { options: ["11362"], keyboard: true }), /keyboard-btn/);
  });
});
