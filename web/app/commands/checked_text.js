// A text about to be written: checked to read back as the document it was made from, and made into its
// part of the save request, in a worker while the page goes on (with the save review, say). Nothing is
// written before its check has passed.
import { checkSameCounts, elementCounts, parsedCounts } from "../workspace/xml_check.js";
import { linesText, piecesText } from "../workspace/xml.js";
import { EncodedString } from "./json_slices.js";

let worker = null;
const waiting = new Map();
let lastId = 0;

// The record lines the worker holds, checked and encoded: record text → {n, length}, its number there and
// the length of the line with its indentation. Records unchanged since the last save are sent as numbers.
let held = new Map();
let lastLine = 0;
// The most lines a text had: the worker holds no more than a few texts' worth before both start afresh.
let longestText = 0;

function startWorker() {
  const started = new Worker(new URL("./text_check_worker.js", import.meta.url), { type: "module" });
  started.onmessage = ({ data }) => {
    waiting.get(data.id)?.resolve(data);
    waiting.delete(data.id);
  };
  started.onerror = (event) => {
    event.preventDefault();
    for (const job of waiting.values()) job.reject(new Error(`the written text could not be checked: ${event.message || "the checker stopped"}`));
    waiting.clear();
    worker = null;
  };
  held = new Map();
  return started;
}

// Lines that no text may still need are let go, on both sides, between texts.
function forgetOldLines(checker) {
  if (waiting.size || held.size <= 2 * longestText + 1000) return;
  held = new Map();
  checker.postMessage({ forget: true });
}

// What the worker is sent of a piece: `items` in order, each text or the number of a held record line,
// and `hold`, the new record lines to hold first, as [number, record, indentation width, …]. A piece of
// text is sent as it is.
function itemsOf(piece) {
  if (typeof piece === "string") return { items: [piece], hold: [] };
  const { lines, records } = piece;
  const items = [];
  const hold = [];
  let runStart = 0;
  const endRun = (end) => {
    if (end > runStart) items.push(linesText(lines.slice(runStart, end)));
  };
  records.forEach((record, i) => {
    let line = held.get(record);
    if (line?.length !== lines[i].length) {
      line = { n: ++lastLine, length: lines[i].length };
      held.set(record, line);
      // The record's own text, flat, and the width of its indentation (the writer indents with blanks):
      // no line is copied to be sent.
      hold.push(line.n, record, lines[i].length - record.length);
    }
    endRun(i);
    items.push(line.n);
    runStart = i + 1;
  });
  endRun(lines.length);
  return { items, hold };
}

// `{ add(piece), end() }`: the text is handed on piece by piece as the writer makes it (a piece of the
// writer's, or a piece of text), so that no task copies a long text at once and the check starts as soon
// as the last piece is made. `end()` answers `{ content }`: `content` resolves to what the save request
// carries, or rejects with "<label> is not valid XML." or "<label> does not read back as written.". The
// document's counts are taken at the start: it may change before the check ends.
export function textCheck(doc, label) {
  const expected = elementCounts(doc);
  worker ??= startWorker();
  const checker = worker;
  forgetOldLines(checker);
  const id = ++lastId;
  const reply = new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
  const pieces = [];
  let lineCount = 0;
  return {
    add(piece) {
      pieces.push(piece);
      lineCount += piece.lines?.length ?? 1;
      checker.postMessage({ id, ...itemsOf(piece) });
    },
    end() {
      longestText = Math.max(longestText, lineCount);
      checker.postMessage({ id, end: true });
      const content = reply.then((reply) => {
        if (reply.malformed) throw new Error(`${label} is not valid XML.`);
        if (reply.error) throw new Error(reply.error);
        checkSameCounts(expected, reply.colon ? parsedCounts(piecesText(pieces), label) : reply.counts, label);
        return new EncodedString(reply.blob);
      });
      // A save cancelled before it writes never asks for the content.
      content.catch(() => {});
      return { content };
    },
  };
}
