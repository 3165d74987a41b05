// Every finding about the open lists, with its severity, for the Diagnostics view.
import { state } from "./state.js";
import { emitWorkspace } from "./events.js";
import { attr, int } from "./helpers.js";
import { projectFormat } from "./formats.js";
import { markersOutOfStep } from "./favorite_markers.js";
import { favoriteOccurrence } from "./favorite_matching.js";
import { validateDocuments } from "./validation.js";
import { favoritesMovedBySave } from "./receiver_pair.js";
import { isBlank, satelliteNodes, transponderNodes } from "./list_nodes.js";
import { favoriteGroupNodes } from "./favorite_groups.js";

// A finding names its text by `id` with `params`; the page words it in its language. `code` is shown as it is.
function finding(severity, id, params, code) {
  return { severity, id, params, code };
}

const tuningTexts = (node) => [attr(node, "freq"), attr(node, "symbolrate"), attr(node, "polar")];

function duplicateTransponders() {
  const found = [];
  for (const sat of satelliteNodes()) {
    const seen = new Set();
    for (const tp of transponderNodes(sat)) {
      const texts = tuningTexts(tp);
      const key = texts.join("|");
      if (!seen.has(key)) {
        seen.add(key);
        continue;
      }
      found.push(
        finding("warning", "duplicateTp", { satellite: attr(sat, "name"), tuning: texts.join(" / ") }, attr(sat, "angle")),
      );
    }
  }
  return found;
}

function repeatedChannels(models) {
  const found = [];
  const seen = new Set();
  for (const model of models) {
    if (!seen.has(model.key)) {
      seen.add(model.key);
      continue;
    }
    found.push(
      finding("warning", "duplicateChannel", { name: model.name }, `${model.angle} ${model.freq} SID ${model.sid}`),
    );
  }
  return found;
}

function emptyNames(models) {
  return models
    .filter((model) => isBlank(model.name))
    .map((model) => finding("error", "emptyName", {}, model.key));
}

// Exact texts against the first satellite of the channel's angle, as the receiver matches them.
function channelsWithoutTp(models) {
  const tuningsByAngle = new Map();
  for (const sat of satelliteNodes()) {
    const angle = attr(sat, "angle");
    if (tuningsByAngle.has(angle)) continue;
    tuningsByAngle.set(angle, new Set(transponderNodes(sat).map((tp) => tuningTexts(tp).join("|"))));
  }
  return models
    .filter((model) => !tuningsByAngle.get(model.angle)?.has(`${model.freq}|${model.sr}|${model.polar}`))
    .map((model) =>
      finding("warning", "missingTp", { name: model.name }, `${model.angle} ${[model.freq, model.sr, model.polar].join("/")}`),
    );
}

function sameGroupRepeats(favorites) {
  const found = [];
  const seen = new Set();
  for (const model of favorites) {
    const occurrence = favoriteOccurrence(model.fav, model.key, model.node);
    if (!seen.has(occurrence)) {
      seen.add(occurrence);
      continue;
    }
    found.push(
      finding("warning", "repeatedInGroup", { name: model.name, group: model.fav }, `GROUP ${model.fav}`),
    );
  }
  return found;
}

function favoritesWithoutMain(favorites) {
  return favorites
    .filter((model) => !state.mainModelsByKey.has(model.key))
    .map((model) =>
      finding("warning", "favoriteWithoutMain", { name: model.name }, `Group ${model.fav} · ${model.angle} ${model.freq} SID ${model.sid}`),
    );
}

// At most one per list: a record whose group number is below the one before it.
function interleavedLists(favorites) {
  const found = [];
  for (const type of ["tv", "radio"]) {
    let previous = -Infinity;
    for (const model of favorites) {
      if (model.type !== type) continue;
      const number = int(model.fav);
      if (number < previous) {
        found.push(
          finding("warning", "interleavedGroups", {}, "FAV ORDER"),
        );
        break;
      }
      previous = number;
    }
  }
  return found;
}

function multiGroupKeys() {
  let count = 0;
  for (const groups of state.favMembershipIndex.values()) if (groups.length > 1) count++;
  return count;
}

// A stored fixed-width mask is rebuilt per service; elsewhere one receiver record carries all groups.
function multiGroupFinding(count) {
  return finding("good", "multiGroup", { count, storedMask: Boolean(projectFormat().maskWidth) }, "MULTI-GROUP");
}

function groupsDiffer() {
  const main = favoriteGroupNodes(state.channelDoc);
  const favorites = favoriteGroupNodes(state.favDoc);
  if (main.length !== favorites.length) return true;
  return main.some(
    (group, i) =>
      attr(group, "favName") !== attr(favorites[i], "favName") || attr(group, "numble") !== attr(favorites[i], "numble"),
  );
}


function pairFindings() {
  const found = [];
  if (groupsDiffer()) {
    found.push(
      finding("warning", "pairGroups", {}, "PAIR GROUPS"),
    );
  }
  const markers = markersOutOfStep().changes.length;
  if (markers > 0) {
    found.push(
      finding("warning", "pairMarkers", { count: markers }, "PAIR PRIMARY"),
    );
  }
  const movedFavorites = favoritesMovedBySave();
  if (movedFavorites > 0) found.push(finding("warning", "favoritesReordered", { count: movedFavorites }, "SAVE ORDER"));
  return found;
}

// The findings of CHL/BIN and NSVC projects of their own, added to the others.
export function chlFindings(issues, favorites) {
  issues.unshift(
    finding("good", "chlAdapter", {}, "ROUND-TRIP"),
  );
  const missing = favorites.filter((model) => attr(model.node, "orv_missing") === "1").length;
  if (missing > 0) {
    issues.unshift(
      finding("warning", "chlUnresolved", { count: missing }, "CHL REF"),
    );
  }
  const ambiguous = favorites.filter((model) => model.node.hasAttribute("orv_ambiguous")).length;
  if (ambiguous > 0) {
    issues.push(
      finding("warning", "chlAmbiguous", { count: ambiguous }, "CHL REF"),
    );
  }
}

export function nsvcFindings(issues) {
  issues.unshift(finding("good", "nsvcAdapter", {}, "ROUND-TRIP"));
}

// The services the last receiver-safe save wrote once although the list holds them more than once.
function savedOmissionFindings() {
  const omitted = state.savedOmissions;
  if (!omitted) return [];
  return omitted.services.map((service) => finding("warning", "leftOut", { fileName: omitted.fileName, ...service }, "SAVED FILE"));
}

// The diagnostics result of the current lists; the models must be current. `format` holds the project
// format's checks (the commands' format table): checkContainer, and findings of its own when it has them.
export function collectDiagnostics(format) {
  const mains = state.tv.concat(state.radio);
  const favorites = state.favChannels;
  const counted = {
    duplicateTp: duplicateTransponders(),
    duplicateChannels: repeatedChannels(mains),
    emptyNames: emptyNames(mains),
    missingTp: channelsWithoutTp(mains),
    sameGroupDuplicates: sameGroupRepeats(favorites),
    unmatchedFav: favoritesWithoutMain(favorites),
    interleavedGroups: interleavedLists(favorites),
  };
  const issues = Object.values(counted).flat();

  if (!state.favDoc) {
    issues.push(finding("good", "channelOnly", {}, "CHANNEL ONLY"));
  }
  const multiGroup = multiGroupKeys();
  if (multiGroup > 0) issues.push(multiGroupFinding(multiGroup));
  if (state.favDoc && !state.embeddedFavorites) issues.push(...pairFindings());
  format.findings?.(issues, favorites);
  issues.push(...savedOmissionFindings());

  const validation = validateDocuments(format.checkContainer);
  for (const error of validation.errors) issues.unshift(finding("error", "validationError", error, "Structure"));
  for (const warning of validation.warnings) issues.push(finding("warning", "validationWarning", warning, "Structure"));
  if (issues.length === 0) {
    issues.push(finding("good", "noIssues", {}, "PASS"));
  }

  const counts = Object.fromEntries(Object.entries(counted).map(([name, list]) => [name, list.length]));
  return { issues, ...counts, multiGroup, errors: validation.errors.length };
}

// Analyses the open lists and keeps the result for the diagnostics view, which draws it on the event.
export function analyseWorkspace(format) {
  state.diagnostics = collectDiagnostics(format);
  emitWorkspace("diagnostics-changed", state.diagnostics);
  return state.diagnostics;
}

// The findings of a result that ask for attention: errors and warnings.
export const findingCount = (result) => result.issues.filter((issue) => issue.severity !== "good").length;
