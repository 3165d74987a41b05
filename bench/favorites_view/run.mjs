// The Favorites view's edits in headless Chromium on the generated pair: 100 selected channels added to
// a group, one record moved to another group, and the undo of each; medians of 5.
// Run: node bench/favorites_view/run.mjs [sizes…]  (ORVANTA_BIN picks the program)
import { benchPair, listLine, ms, RUNS } from "../pair_page.mjs";

async function measure() {
  const { W, state } = globalThis.K;
  const edits = await import("/app/commands/favorite_commands.js");
  const { page } = await import("/app/commands/port.js");
  page.confirm = async () => false;
  const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
  W.loadLists({ channel: K.channelXml, fav: K.favXml });
  W.setView("favorites", true);
  const [first, second] = state.favGroups;
  const times = { add: [], addUndo: [], move: [], moveUndo: [] };
  const timed = async (list, fn) => {
    const start = performance.now();
    await fn();
    list.push(performance.now() - start);
  };
  for (let run = 0; run < 5; run++) {
    // Channels from the middle of the list, which the group does not hold yet.
    const nodes = state.tv.slice(20000 % state.tv.length, (20000 % state.tv.length) + 100).map((m) => m.node);
    await timed(times.add, () => edits.addAvailableNodesToGroup(nodes, first));
    await timed(times.addUndo, () => W.undo());
    const record = state.favChannels.find((m) => m.fav === first.number);
    await timed(times.move, () => edits.moveFavNodesToGroup([record.node], second));
    await timed(times.moveUndo, () => W.undo());
  }
  return {
    ...Object.fromEntries(Object.entries(times).map(([k, v]) => [k, median(v)])),
    counts: { tv: state.tv.length, radio: state.radio.length, memberships: state.favChannels.length },
  };
}

function report(count, r) {
  console.log(`${listLine(count, r.counts)} (median of ${RUNS}; a conflict question is answered "no" at once)`);
  console.log(`  add 100 selected to a group    ${ms(r.add)}   goal ≤ 200 ms`);
  console.log(`  undo it                        ${ms(r.addUndo)}   goal ≤ 200 ms`);
  console.log(`  move one record to a group     ${ms(r.move)}   goal ≤ 200 ms`);
  console.log(`  undo it                        ${ms(r.moveUndo)}   goal ≤ 200 ms`);
}

await benchPair({ measure, report });
