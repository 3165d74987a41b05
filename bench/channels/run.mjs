// The Channels view's actions in headless Chromium on the generated pair: drawing the view, scrolling,
// a click, an edit and its undo, a display sort, a search and a drag of one row; medians of 5.
// Run: node bench/channels/run.mjs [sizes…]  (ORVANTA_BIN picks the program)
import { benchPair, listLine, ms, RUNS } from "../pair_page.mjs";

// Runs in the page, on lists loaded once: every action below touches one channel or redraws the window.
async function measure() {
  const { W, state } = globalThis.K;
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  const time = (fn, runs = 5) =>
    median(
      Array.from({ length: runs }, (_, i) => {
        const start = performance.now();
        fn(i);
        return performance.now() - start;
      }),
    );
  const view = await import("/app/views/channels_view.js");
  const edits = await import("/app/commands/channel_edits.js");
  const filter = (await import("/app/views/selects.js")).channelFilter;
  W.loadLists({ channel: K.channelXml, fav: K.favXml });
  W.setView("channels", true);
  const scroller = document.getElementById("channelScroll");
  const row = (i) => state.tv[i];
  const figures = {};
  figures.draw = time(() => view.renderChannels());
  figures.scroll = time((i) => {
    scroller.scrollTop = (i + 1) * 1000 * W.rowHeight();
    view.renderVirtualRows();
  });
  figures.click = time((i) => {
    state.selectedChannelNodes = new Set([row(100 + i).node]);
    view.renderChannels();
  });
  figures.edit = time((i) => {
    state.selectedChannelNodes = new Set([row(10).node]);
    state.selectedChannel = row(10);
    edits.applyChannelEdits({ name: `Edited ${i}`, angle: row(10).angle, freq: row(10).freq, sr: row(10).sr, polar: row(10).polar, sid: row(10).sid, hd: "1" });
  });
  figures.undo = time(() => W.undo());
  figures.move = time((i) => edits.reorderChannels([row(20 + i).node], row(state.tv.length >> 1).node));
  filter.sort = "name-asc";
  figures.sort = time(() => {
    state.modelsVersion++;
    view.renderChannels();
  });
  filter.sort = "original";
  figures.search = time((i) => {
    filter.search = `channel ${i}`;
    state.modelsVersion++;
    view.renderChannels();
  });
  filter.search = "";
  return { ...figures, counts: { tv: state.tv.length, radio: state.radio.length, memberships: state.favChannels.length } };
}

function report(count, r) {
  console.log(`${listLine(count, r.counts)} (median of ${RUNS})`);
  console.log(`  draw the view                 ${ms(r.draw)}`);
  console.log(`  scroll (window redrawn)       ${ms(r.scroll)}`);
  console.log(`  click a row (view redrawn)    ${ms(r.click)}`);
  console.log(`  edit one channel              ${ms(r.edit)}   goal ≤ 50 ms`);
  console.log(`  undo it                       ${ms(r.undo)}   goal ≤ 100 ms`);
  console.log(`  drag one row                  ${ms(r.move)}   goal ≤ 50 ms`);
  console.log(`  sort by name (all TV rows)    ${ms(r.sort)}`);
  console.log(`  search (all TV rows)          ${ms(r.search)}`);
}

await benchPair({ measure, report });
