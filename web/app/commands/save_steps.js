// Steps every save and export shares: the validation gate, writing a checked XML text, and ending with
// names and change flags that still fit the workspace when the native dialog returns.
import { state } from "../workspace/state.js";
import { L } from "./language.js";
import { serializingPieces } from "../workspace/xml.js";
import { finish } from "../workspace/helpers.js";
import { textCheck } from "./checked_text.js";
import { clearDirty, isLongList, sameProject, unchangedSince } from "../workspace/models.js";
import { nameFile } from "../workspace/documents.js";
import { noteCleanState } from "../workspace/history.js";
import { validateDocuments } from "../workspace/validation.js";
import { page } from "./port.js";
import { validationText } from "./messages.js";
import { nativeSaveText } from "./native_save.js";
import { pause } from "./host.js";

// A save or export is two known steps: checking the lists, then making the file.
export const CHECK_STEP = { at: 1, of: 2 };
const MAKE_STEP = { at: 2, of: 2 };

// The second step announced, and shown before it starts when the list is long.
export function making(message) {
  return page.progress(message, isLongList(), MAKE_STEP);
}

// Runs work given as steps (a generator), letting the page draw between them; answers its result.
export async function inSteps(steps) {
  for (let next = steps.next(); ; next = steps.next()) {
    if (next.done) return next.value;
    await pause();
  }
}

// Validation errors stop the command before anything is written; the user sees them in Diagnostics.
export class NeedsReview extends Error {}

// `format` is the format table's entry of the project: its container check is part of the validation.
export function requireValid(format, options) {
  const validation = validateDocuments(format.checkContainer, options);
  if (!validation.ok) throw new NeedsReview(validationText(validation.errors[0]));
}

// The page stays usable while a native dialog is open: a name is taken over only for the project that
// was written, and the change flags are cleared only when nothing changed in the meantime.
export function adoptName(point, kind, name) {
  if (name && sameProject(point)) nameFile(kind, name);
}

export function savedDone(point, statusText, toastText) {
  if (unchangedSince(point)) {
    clearDirty();
    noteCleanState();
    page.status(statusText);
  } else {
    page.status(() => statusText + L(" · changes made meanwhile are not saved", " · التغييرات التي أجريت أثناء ذلك غير محفوظة"));
  }
  page.notify(toastText, 5200);
}

// Duplicate services are written once: the user learns how many records the file leaves out, and why.
export function leftOutLine(prepared) {
  const count = prepared.leftOut.length;
  if (!count) return "";
  return L(
    ` · ${count} duplicate service record(s) left out of the file: the receiver keeps one record per service (listed in Diagnostics)`,
    ` · أُسقط ${count} سجل خدمة مكرر من الملف: يحتفظ الجهاز بسجل واحد لكل خدمة (مذكورة في التشخيص)`,
  );
}

// A document written once, its text to be checked before it goes to the host (see checked_text.js).
export function writtenText(doc, name) {
  const check = textCheck(doc, `Generated ${name}`);
  finish(serializingPieces(doc, null, check.add));
  return check.end();
}

// Writes a written text once its check has passed; answers the host's reply.
export async function writeXml(name, written, backup) {
  return nativeSaveText(name, await written.content, { backup });
}

// The list's name as the save dialog should propose it.
export function proposedName(kind) {
  return kind === "channel" ? state.channelFileName || "channel_list.xml" : state.favFileName || "fav_list.xml";
}
