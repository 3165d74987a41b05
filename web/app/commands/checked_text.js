// A text about to be written: checked to read back as the document it was made from, and made into its
// part of the save request, in a worker while the page goes on (with the save review, say). Nothing is
// written before its check has passed.
import { checkSameCounts, elementCounts, parsedCounts } from "../workspace/xml_check.js";
import { EncodedString } from "./json_slices.js";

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

// `{ add(piece), end() }`: the text is handed on piece by piece as the writer makes it, so that no task
// copies a long text at once and the check starts as soon as the last piece is made. `end()` answers
// `{ content }`: `content` resolves to what the save request carries, or rejects with "<label> is not valid
// XML." or "<label> does not read back as written.". The document's counts are taken at the start: it may
// change before the check ends.
export function textCheck(doc, label) {
  const expected = elementCounts(doc);
  worker ??= startWorker();
  const checker = worker;
  const id = ++lastId;
  const reply = new Promise((resolve, reject) => waiting.set(id, { resolve, reject }));
  const pieces = [];
  return {
    add(piece) {
      pieces.push(piece);
      checker.postMessage({ id, piece });
    },
    end() {
      checker.postMessage({ id, end: true });
      const content = reply.then((reply) => {
        if (reply.malformed) throw new Error(`${label} is not valid XML.`);
        if (reply.error) throw new Error(reply.error);
        checkSameCounts(expected, reply.colon ? parsedCounts(pieces.join(""), label) : reply.counts, label);
        return new EncodedString(reply.blob);
      });
      // A save cancelled before it writes never asks for the content.
      content.catch(() => {});
      return { content };
    },
  };
}
