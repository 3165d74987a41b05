// Repair, validation and diagnostics figures in headless Chromium on the generated pair.
// Run: node bench/diagnostics/run.mjs [sizes…]  (ORVANTA_BIN picks the program)
import { benchPair, listLine, ms, RUNS } from "../pair_page.mjs";

// Runs in the page.
function measure() {
  const { W, state, timed, counts } = globalThis.K;
  const repair = timed(() => W.autoRepairWorkspace({ silent: true }));
  const validate = timed(() => W.validateDocuments(W.formatSteps().checkContainer));
  const collect = timed(() => W.collectDiagnostics(W.formatSteps()));
  W.setView("diagnostics", true);
  const run = timed(() => {
    W.runDiagnostics();
    return state.diagnostics;
  });
  return {
    repair: repair.ms,
    validate: validate.ms,
    collect: collect.ms,
    run: run.ms,
    counts: {
      ...counts(),
      repaired: repair.result.total,
      findings: run.result.issues.length,
    },
  };
}

function report(count, r) {
  const k = r.counts;
  console.log(`${listLine(count, k)}; repair corrected ${k.repaired}, diagnostics found ${k.findings} (median of ${RUNS})`);
  console.log(`  autoRepairWorkspace     ${ms(r.repair)}   goal ≤ 300 ms (on freshly read lists, as on open)`);
  console.log(`  validateDocuments       ${ms(r.validate)}   (both lists checked writable)`);
  console.log(`  collectDiagnostics      ${ms(r.collect)}   (validation included)`);
  console.log(`  runDiagnostics          ${ms(r.run)}   goal ≤ 1000 ms (analysis, list drawn, status, toast)`);
}

await benchPair({
  measure,
  report,
});
