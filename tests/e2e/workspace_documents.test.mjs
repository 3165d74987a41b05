// The reader, the writer, sections and models in the page's own XML parser.
import assert from "node:assert/strict";
import { before, describe, test } from "node:test";
import { useServiceAndBrowser } from "./harness.mjs";
import { favListXml, loadLists, mainListXml, openWorkspacePage } from "./workspace_fixture.mjs";

const ctx = useServiceAndBrowser({ openPage: openWorkspacePage });

describe("reading and writing", () => {
  test("text that is not well-formed fails whole, with the label", async () => {
    const broken = [
      "<LIST><sat></LIST>",
      "<LIST>",
      "",
      "<LIST/><LIST/>",
      "<LIST a='1' a='2'/>",
      "<v:LIST/>",
      "<LIST>&bogus;</LIST>",
      "<LIST>\u0001</LIST>",
      // Faults deep in a long list, and a document that only begins with a well-formed root.
      `<LIST>${"<channel name='x'/>".repeat(5000)}<channel name='y' name='z'/></LIST>`,
      `<LIST>${"<channel/>".repeat(5000)}<channel></LIST>`,
      "<LIST/>junk",
    ];
    const messages = await ctx.page.evaluate((broken) => {
      return broken.map((text, i) => {
        try {
          W.parseXml(text, i % 2 ? "Undo channel XML" : "fav_list.xml");
          return "parsed";
        } catch (error) {
          return error.message;
        }
      });
    }, broken);
    assert.deepEqual(
      messages,
      broken.map((_, i) => (i % 2 ? "Undo channel XML is not valid XML." : "fav_list.xml is not valid XML.")),
    );
  });

  test("a parsed file is written back in the writer's form, byte for byte and stable", async () => {
    const input = [
      `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>`,
      `<!-- exported by the receiver -->`,
      `<LIST xmlns:v="urn:velmora">`,
      `\t<satellite>`,
      `\t\t<sat name='Astra "19.2"' angle="19.2E"><!-- tp --><TP freq="11362" polar='H'/></sat>`,
      `\t</satellite>`,
      `  <fav_group>`,
      `    <fav favName="Kids &amp; &#39;Family&#39;" numble="1"></fav>`,
      `  </fav_group>`,
      `  <dvbs_video_list>stray text<channel name="A&lt;B&gt; 📺 قناة" audio_lang="" v:x="1"/><![CDATA[cdata]]></dvbs_video_list>`,
      `  <note>  a &amp; b  </note>`,
      `  <?pi data?>`,
      `</LIST>`,
    ].join("\r\n");
    const expected = [
      `<?xml version='1.0' encoding='UTF-8' standalone='no' ?>`,
      `<LIST xmlns:v="urn:velmora">`,
      `  <satellite>`,
      `    <sat name="Astra &quot;19.2&quot;" angle="19.2E">`,
      `      <TP freq="11362" polar="H" />`,
      `    </sat>`,
      `  </satellite>`,
      `  <fav_group>`,
      `    <fav favName="Kids &amp; &apos;Family&apos;" numble="1" />`,
      `  </fav_group>`,
      `  <dvbs_video_list>`,
      `    <channel name="A&lt;B&gt; 📺 قناة" audio_lang="" v:x="1" />`,
      `  </dvbs_video_list>`,
      `  <note>  a &amp; b  </note>`,
      `</LIST>`,
      ``,
    ].join("\n");
    const [once, twice] = await ctx.page.evaluate((input) => {
      const once = W.serialize(W.parseXml(input, "in.xml"));
      return [once, W.serialize(W.parseXml(once, "again.xml"))];
    }, input);
    assert.equal(once, expected);
    assert.equal(twice, expected);
  });

  test("a line break inside an attribute survives writing and reading again", async () => {
    const name = await ctx.page.evaluate(() => {
      const doc = W.parseXml(`<LIST><channel name="a&#10;b&#9;c"/></LIST>`, "in.xml");
      const again = W.parseXml(W.serialize(doc), "again.xml");
      return again.querySelector("channel").getAttribute("name");
    });
    assert.equal(name, "a\nb\tc");
  });

  test("the empty templates", async () => {
    const [main, fav] = await ctx.page.evaluate(() => [W.serialize(W.xmlDocTemplate()), W.serialize(W.favDocTemplate())]);
    const head = `<?xml version='1.0' encoding='UTF-8' standalone='no' ?>\n<LIST>\n`;
    assert.equal(main, `${head}  <satellite />\n  <fav_group />\n  <dvbs_video_list />\n  <dvbs_radio_list />\n</LIST>\n`);
    assert.equal(fav, `${head}  <fav_group />\n  <dvbs_video_list />\n  <dvbs_radio_list />\n</LIST>\n`);
  });

  test("ensureSection finds the first section or creates it in its place", async () => {
    const cases = [
      ["missing fav_group goes right after satellite", "<LIST><satellite/><dvbs_video_list/></LIST>", "fav_group", "satellite", "satellite fav_group dvbs_video_list"],
      ["missing radio list goes to the end", "<LIST><satellite/><fav_group/><dvbs_video_list/></LIST>", "dvbs_radio_list", "", "satellite fav_group dvbs_video_list dvbs_radio_list"],
      ["after the root's last child is the end", "<LIST><satellite/></LIST>", "fav_group", "satellite", "satellite fav_group"],
      ["an unknown anchor means the end", "<LIST><satellite/><x/></LIST>", "fav_group", "nothing", "satellite x fav_group"],
      ["an anchor below the root means the end", "<LIST><satellite><sat/></satellite><x/></LIST>", "fav_group", "sat", "satellite x fav_group"],
      ["an existing section is returned as it is", "<LIST><x><fav_group n='1'/></x><fav_group/></LIST>", "fav_group", "", "x fav_group"],
    ];
    const results = await ctx.page.evaluate((cases) => {
      return cases.map(([, text, tag, after]) => {
        const doc = W.parseXml(text, "t.xml");
        const section = W.ensureSection(doc, tag, after);
        const names = Array.from(doc.documentElement.children, (c) => c.nodeName).join(" ");
        return [names, section === doc.getElementsByTagName(tag)[0]];
      });
    }, cases);
    cases.forEach(([name, , , , expected], i) => assert.deepEqual(results[i], [expected, true], name));
  });
});

describe("models", () => {
  before(() => loadLists(ctx.page, { fav: favListXml() }));

  test("satellites, channels, groups and the first satellite in use", async () => {
    const models = await ctx.page.evaluate(() => {
      const { state } = W;
      return {
        sats: state.satellites.map((s) => [s.name, s.angle, s.selected, s.tps.length, s.uid.startsWith("sat-")]),
        current: state.selectedSatellite.name,
        tv: state.tv.map((m) => [m.name, m.sid, m.hd, m.index, m.uid.startsWith("tv-")]),
        radio: state.radio.map((m) => [m.name, m.type, m.parent.nodeName]),
        groups: state.favGroups.map((g) => [g.name, g.number]),
        favs: state.favChannels.map((m) => m.fav),
        group: state.selectedFavGroup.name,
      };
    });
    assert.deepEqual(models, {
      sats: [["Astra", "19.2E", false, 3, true], ["Hotbird", "13.0E", true, 1, true]],
      current: "Hotbird",
      tv: [["TV 1", "100", true, 0, true], ["TV 2", "101", false, 1, true], ["TV 3", "102", true, 2, true]],
      radio: [["Radio 1", "radio", "dvbs_radio_list"], ["Radio 2", "radio", "dvbs_radio_list"]],
      groups: [["News", "1"], ["Sport", "2"]],
      favs: ["9", "2", "2", "1"],
      group: "News",
    });
  });

  test("memberships, favourite copies and per-satellite counts", async () => {
    const found = await ctx.page.evaluate(() => {
      const { state } = W;
      return {
        labels: state.tv.map((m) => W.favoriteMembershipLabel(m)),
        copies: W.matchingFavChannels(state.tv[0]).map((m) => m.fav),
        counts: [W.countForSat("19.2E"), W.countForSat("19.2E", "tv"), W.countForSat("13.0E", "radio"), W.countForSat("19.20E")],
        duplicates: W.duplicateTpCount(),
      };
    });
    assert.deepEqual(found, { labels: ["1, 2, 9", "2", "—"], copies: ["9", "2", "1"], counts: [4, 3, 1, 0], duplicates: 1 });
  });

  test("two main records of one service both stay, listed in document order", async () => {
    const listed = await ctx.page.evaluate(() => {
      const { state } = W;
      const copy = state.tv[0].node.cloneNode(true);
      copy.setAttribute("name", "TV 1 copy");
      state.tv[0].parent.appendChild(copy);
      W.rebuildModels();
      const listed = state.mainModelsByKey.get(W.channelKey(state.tv[0])).map((m) => m.name);
      copy.remove();
      W.rebuildModels();
      return listed;
    });
    assert.deepEqual(listed, ["TV 1", "TV 1 copy"]);
  });

  test("a rebuild keeps the current items that still exist", async () => {
    const kept = await ctx.page.evaluate(() => {
      const { state } = W;
      state.selectedSatellite = state.satellites[0];
      state.selectedTp = state.satellites[0].tps[2];
      state.selectedChannel = state.tv[1];
      state.selectedFavGroup = state.favGroups[1];
      state.selectedChannelNodes.add(state.tv[2].node);
      W.rebuildModels();
      const first = [state.selectedSatellite.name, state.selectedTp === state.satellites[0].tps[2], state.selectedChannel.name, state.selectedFavGroup.name];
      state.selectedChannel.node.remove();
      state.selectedTp.remove();
      W.rebuildModels({ keepSelection: true });
      const second = [state.selectedSatellite.name, state.selectedTp, state.selectedChannel, state.selectedFavGroup.name, state.selectedChannelNodes.size];
      W.rebuildModels({ keepSelection: false });
      const third = [state.selectedSatellite.name, state.selectedTp, state.selectedChannel, state.selectedFavGroup.name, state.selectedChannelNodes.size];
      return { first, second, third };
    });
    assert.deepEqual(kept, {
      first: ["Astra", true, "TV 2", "Sport"],
      second: ["Astra", null, null, "Sport", 1],
      third: ["Hotbird", null, null, "News", 0],
    });
  });
});
