// The Channels view's actions in headless Chromium on the generated pair: drawing the view, scrolling the
// table from top to bottom frame by frame, a click, a rename and its undo, a drag of one row, a move of
// 100 channels to position 1 and its undo, a display sort (its first time alone) and a search keystroke;
// medians of 5. Then the same from outside the page, as the window's input arrives (see drive).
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
  const edits = await import("/app/commands/channel_commands.js");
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
  // Top to bottom in 120 frames: the work of each frame's redraw and the rows on the page.
  const frames = [];
  let rows = 0;
  await new Promise((resolve) => {
    let frame = 0;
    const step = () => {
      const start = performance.now();
      scroller.scrollTop = (frame / 119) * (scroller.scrollHeight - scroller.clientHeight);
      view.renderVirtualRows();
      frames.push(performance.now() - start);
      rows = Math.max(rows, document.querySelectorAll("#channelVirtualSpace .channel-row").length);
      if (++frame < 120) requestAnimationFrame(step);
      else resolve();
    };
    requestAnimationFrame(step);
  });
  figures.frameMean = frames.reduce((a, b) => a + b, 0) / frames.length;
  figures.frameMax = Math.max(...frames);
  figures.rows = rows;
  figures.visible = Math.ceil(scroller.clientHeight / W.rowHeight());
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
  // 100 channels from the middle of the list to position 1, through the position dialog answered at once.
  const { page } = await import("/app/commands/port.js");
  page.askPosition = async () => 1;
  const block = () => state.tv.slice(state.tv.length >> 1, (state.tv.length >> 1) + 100).map((m) => m.node);
  const moves = [];
  const undos = [];
  for (let i = 0; i < 5; i++) {
    let start = performance.now();
    await edits.moveMainChannelNodesToPosition(block());
    moves.push(performance.now() - start);
    start = performance.now();
    W.undo();
    undos.push(performance.now() - start);
  }
  figures.blockMove = median(moves);
  figures.blockUndo = median(undos);
  filter.sort = "name-asc";
  // The first sort ranks every name; later ones only the names they have not met.
  figures.firstSort = time(() => {
    state.modelsVersion++;
    view.renderChannels();
  }, 1);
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

// In the page: a promise of the time from `start` (an event's time stamp) until the frame after the
// channel rows next change has been drawn.
function whenRowsRedrawn() {
  globalThis.redrawn = new Promise((resolve) => {
    new MutationObserver((_, observer) => {
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(() => resolve(performance.now())));
    }).observe(document.getElementById("channelVirtualSpace"), { childList: true, subtree: true, characterData: true });
  });
}

// In the page: the time stamp of the next event of `type` on the element.
function nextEvent([selector, type]) {
  globalThis.started = new Promise((resolve) => document.querySelector(selector).addEventListener(type, (event) => resolve(event.timeStamp), { once: true, capture: true }));
}

// In the page: resolves once five frames in a row came within 20 ms of each other, or after 5 s.
function whenFramesKeepPace() {
  return new Promise((resolve) => {
    const end = performance.now() + 5000;
    let last = null;
    let steady = 0;
    const tick = (time) => {
      steady = last !== null && time - last <= 20 ? steady + 1 : 0;
      last = time;
      if (steady >= 5 || time > end) resolve();
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

const percentile = (values, p) => values.slice().sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

// From outside the page, as the window's input arrives, in a full-size window on freshly loaded lists:
// wheel scrolling over the table (the frames' intervals while it runs), keystrokes in the search box and a
// rename through the editor's Apply button, each until the frame that shows it.
async function drive(page) {
  await page.setViewportSize({ width: 1920, height: 1080 });
  await page.evaluate(() => {
    K.W.loadLists({ channel: K.channelXml, fav: K.favXml });
    K.W.setView("channels", true);
  });
  const box = await page.locator("#channelScroll").boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  // The view's first drawing (style, paint and the raster of the whole window) is its own figure above:
  // scrolling starts once the page shows it, as a user's does, when five frames in a row keep the pace.
  await page.evaluate(whenFramesKeepPace);
  await page.evaluate(() => {
    globalThis.frames = [];
    let last = null;
    globalThis.framing = true;
    const tick = (time) => {
      if (last !== null) frames.push(time - last);
      last = time;
      if (framing) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  for (let i = 0; i < 200; i++) await page.mouse.wheel(0, i < 100 ? 400 : -400);
  const frames = await page.evaluate(() => {
    framing = false;
    return frames;
  });
  const keys = [];
  await page.click("#channelSearch");
  for (const key of "Cinema 1") {
    await page.evaluate(nextEvent, ["#channelSearch", "keydown"]);
    await page.evaluate(whenRowsRedrawn);
    await page.keyboard.press(key === " " ? "Space" : key);
    keys.push(await page.evaluate(async () => (await redrawn) - (await started)));
  }
  await page.fill("#channelSearch", "");
  await page.dispatchEvent("#channelSearch", "input");
  const renames = [];
  for (let i = 0; i < 5; i++) {
    await page.click(`#channelVirtualSpace .channel-row[data-row="${3 + i}"] .cell-name`);
    await page.fill("#chName", `Renamed ${i}`);
    await page.evaluate(nextEvent, ["#applyChannelBtn", "click"]);
    await page.evaluate(whenRowsRedrawn);
    await page.click("#applyChannelBtn");
    renames.push(await page.evaluate(async () => (await redrawn) - (await started)));
  }
  const median = (values) => percentile(values, 0.5);
  return { wheelFrames: frames.length, wheelMedian: median(frames), wheelP95: percentile(frames, 0.95), wheelMax: Math.max(...frames), keystroke: median(keys), keystrokeMax: Math.max(...keys), rename: median(renames) };
}

function report(count, r) {
  console.log(`${listLine(count, r.counts)} (median of ${RUNS})`);
  console.log(`  draw the view                 ${ms(r.draw)}`);
  console.log(`  scroll (window redrawn)       ${ms(r.scroll)}`);
  console.log(`  scrolling top to bottom       ${ms(r.frameMean)} a frame on average, ${ms(r.frameMax).trim()} at most   goal ≤ 16 ms; ${r.rows} rows on the page for ${r.visible} visible`);
  console.log(`  click a row (view redrawn)    ${ms(r.click)}`);
  console.log(`  rename one channel            ${ms(r.edit)}   goal ≤ 50 ms`);
  console.log(`  undo it                       ${ms(r.undo)}   goal ≤ 100 ms`);
  console.log(`  drag one row                  ${ms(r.move)}   goal ≤ 50 ms`);
  console.log(`  move 100 to position 1        ${ms(r.blockMove)}   goal ≤ 200 ms`);
  console.log(`  undo the move                 ${ms(r.blockUndo)}   goal ≤ 200 ms`);
  console.log(`  sort by name, the first time   ${ms(r.firstSort)}   (every name ranked once)`);
  console.log(`  sort by name (all TV rows)    ${ms(r.sort)}   goal ≤ 100 ms`);
  console.log(`  search keystroke (all TV rows)${ms(r.search)}   goal ≤ 100 ms`);
  console.log(`  As the window's input arrives, 1920×1080:`);
  console.log(`  wheel scrolling, frame to frame${ms(r.wheelMedian)} median, ${ms(r.wheelP95).trim()} 95th percentile, ${ms(r.wheelMax).trim()} at most over ${r.wheelFrames} frames   goal 95th ≤ 16.7 ms, none over 33 ms`);
  console.log(`  search keystroke until drawn  ${ms(r.keystroke)} median, ${ms(r.keystrokeMax).trim()} at most   goal ≤ 50 ms`);
  console.log(`  rename, Apply until drawn     ${ms(r.rename)}   goal ≤ 50 ms`);
}

await benchPair({ measure, drive, report });
