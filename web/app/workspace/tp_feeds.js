// Transponder feeds against the open main list: which records are already there (exactly or nearly),
// which are new on a satellite of the list, and which name no satellite of it; adding the new ones.
import { state } from "./state.js";
import { attr, int, setAttributes } from "./helpers.js";
import { emitWorkspace } from "./events.js";

// A new load replaces the one before entirely; the records keep no satellite: they are matched anew on
// every comparison, against the list as it is then.
export function setFeedRecords(records, title) {
  state.dataSourceRecords = records;
  state.dataSourceFileName = title;
  emitWorkspace("feed-changed");
}

// Near: the same polarisation, and the same numbers or at most 2 MHz and 50 kS/s apart.
export function isNearExistingTp(tp, record) {
  if (String(tp.polar ?? "").toUpperCase() !== record.polar) return false;
  const freq = Math.abs(int(tp.freq) - record.freq);
  const symbolrate = Math.abs(int(tp.symbolrate) - record.symbolrate);
  return (freq === 0 && symbolrate === 0) || (freq <= 2 && symbolrate <= 50);
}

// A satellite's transponders as the comparison reads them, made once per comparison.
function transpondersOf(sat) {
  const tps = sat.tps.map((node) => ({
    freq: attr(node, "freq"),
    symbolrate: attr(node, "symbolrate"),
    polar: attr(node, "polar").toUpperCase(),
  }));
  return { tps, exact: new Set(tps.map((tp) => `${tp.freq}|${tp.symbolrate}|${tp.polar}`)) };
}

function satelliteFinder(satellites) {
  const byAngle = new Map();
  const byName = new Map();
  for (const sat of satellites) {
    const angle = sat.angle.toUpperCase();
    const name = sat.name.toLowerCase();
    if (!byAngle.has(angle)) byAngle.set(angle, sat);
    if (!byName.has(name)) byName.set(name, sat);
  }
  return (record) => {
    if (record.angle) return byAngle.get(record.angle.toUpperCase()) ?? null;
    if (record.satellite) return byName.get(record.satellite.toLowerCase()) ?? null;
    return null;
  };
}

// The records with their satellite model (`sat`), `exists` (exactly or nearly) and `nearMatch`, and the counts.
export function matchFeedRecords(records, satellites = state.satellites) {
  const find = satelliteFinder(satellites);
  const known = new Map();
  const counts = { new: 0, existing: 0, unmatched: 0 };
  const matched = records.map((record) => {
    const sat = find(record);
    if (!sat) {
      counts.unmatched++;
      return { ...record, sat: null, exists: false, nearMatch: false };
    }
    if (!known.has(sat)) known.set(sat, transpondersOf(sat));
    const { tps, exact } = known.get(sat);
    const same = exact.has(`${record.freq}|${record.symbolrate}|${record.polar}`);
    const nearMatch = !same && tps.some((tp) => isNearExistingTp(tp, record));
    const exists = same || nearMatch;
    if (exists) counts.existing++;
    else counts.new++;
    return { ...record, sat, exists, nearMatch };
  });
  return { records: matched, counts };
}

// Appends a TP element per record to its satellite, in record order; `link(node, sat, record)`, where the
// project's format keeps source records, gives each a record of its own.
export function addFeedTransponders(records, link) {
  return records.map((record) => {
    const node = state.channelDoc.createElement("TP");
    setAttributes(node, [
      ["freq", String(record.freq)],
      ["symbolrate", String(record.symbolrate)],
      ["polar", record.polar],
      ["fec", record.fec || "Auto"],
    ]);
    if (record.system) node.setAttribute("system", record.system);
    if (record.modulation) node.setAttribute("modulation", record.modulation);
    link?.(node, record.sat.node, record);
    record.sat.node.appendChild(node);
    return node;
  });
}
