// A text about to be written: checked to read back as the document it was made from, and made into its
// part of the save request, in a worker while the page goes on (with the save review, say). Nothing is
// written before its check has passed.
import { checkSameCounts, elementCounts, parsedCounts } from "../workspace/xml_check.js";
import { EncodedString, SLICE } from "./json_slices.js";
import { pause } from "./host.js";

let worker = null;
const waiting = new Map();
let lastId = 0;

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
  return started;
}

// The pieces go over a few million characters per task: handing on a long text copies it, in one long
// task if it went at once.
async function inWorker(pieces) {
  worker ??= startWorker();
  const checker = worker;
  const id = ++lastId;
  const reply = new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
  let sent = 0;
  for (const piece of pieces) {
    if (sent > SLICE) {
      sent = 0;
      await pause();
    }
    checker.postMessage({ id, piece });
    sent += piece.length;
  }
  checker.postMessage({ id, end: true });
  return reply;
}

// `{ content }`: `content` resolves to what the save request carries, or rejects with
// "<label> is not valid XML." or "<label> does not read back as written.". The text comes in pieces, as
// the writer makes it. The document's counts are taken now: it may change before the check ends.
export function checkedText(doc, pieces, label) {
  const expected = elementCounts(doc);
  const content = inWorker(pieces).then((reply) => {
    if (reply.malformed) throw new Error(`${label} is not valid XML.`);
    if (reply.error) throw new Error(reply.error);
    checkSameCounts(expected, reply.colon ? parsedCounts(pieces.join(""), label) : reply.counts, label);
    return new EncodedString(reply.blob);
  });
  // A save cancelled before it writes never asks for the content.
  content.catch(() => {});
  return { content };
}
