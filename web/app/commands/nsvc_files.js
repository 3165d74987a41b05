// NSVC databases through the host: it reads the SQLite file into a snapshot and keeps an editing session;
// a save sends the edited lists back and the host rebuilds a copy of the original and saves it.
import { state } from "../workspace/state.js";
import { L } from "./language.js";
import { sameProject, savePoint } from "../workspace/models.js";
import { currentProject } from "../workspace/documents.js";
import { analyseWorkspace } from "../workspace/diagnostics.js";
import { buildNsvcExportPayload, internalDocsFromNsvcSnapshot, NSVC_FORMAT } from "../codecs/nsvc.js";
import { fileToBase64 } from "../codecs/bytes.js";
import { page } from "./port.js";
import { openNsvc, saveNsvc } from "./host_api.js";
import { cancelError } from "./native_save.js";
import { adoptName, inSteps, requireValid, savedDone } from "./save_steps.js";
import { openListSnapshotting } from "../workspace/list_snapshot.js";
import { rememberSavedCopy } from "../workspace/saved_copy.js";
import { reviewSave } from "./save_review.js";

// The list of an NSVC file as the host reads it, for the workspace to adopt; nothing in the workspace
// changes, so a failure leaves it as it was.
export async function readNsvcList(file, name) {
  const answer = await openNsvc(name, await fileToBase64(file));
  if (answer.ok !== true) throw new Error(answer.error || "Could not open the NSVC channel list.");
  return { ...internalDocsFromNsvcSnapshot(answer.snapshot, name, answer.token), name, format: NSVC_FORMAT };
}

// A database replaces the whole project; one chosen as favourites says so first.
export function openedNsvcFile({ file, name, kind }) {
  name ||= "channel_list.nsvc";
  return {
    replaces: "both",
    read() {
      if (kind === "fav") {
        page.notify(
          L(
            "This database contains channels and embedded favorites; it will open as one project.",
            "تحتوي قاعدة البيانات هذه على القنوات والمفضلة المضمنة؛ وستُفتح كمشروع واحد.",
          ),
          4200,
        );
      }
      page.status(() => L(`Reading ${name}…`, `جارٍ قراءة ${name}…`), "busy");
      return readNsvcList(file, name);
    },
  };
}

// Saves through the host's dialog; a cancel is an AbortError, which the callers take as a quiet end.
export async function saveNsvcFile(nameOverride = "") {
  const payload = buildNsvcExportPayload(currentProject(), nameOverride);
  const answer = await saveNsvc(payload);
  if (answer.cancelled === true) throw cancelError();
  if (answer.ok !== true) throw new Error(answer.error || "NSVC save failed.");
  return answer;
}

// `format` is the format table's entry, whose checks the validation runs.
export async function saveNsvcProject(format) {
  requireValid(format);
  const written = await inSteps(openListSnapshotting());
  await reviewSave(written);
  page.status(() => L("Preparing NSVC database…", "جارٍ تجهيز قاعدة بيانات NSVC…"), "busy");
  const point = savePoint();
  const reply = await saveNsvcFile(state.channelFileName || "channel_list.nsvc");
  adoptName(point, "channel", reply.name);
  if (sameProject(point)) rememberSavedCopy({ snapshot: written, name: reply.name || state.channelFileName });
  const name = reply.name || state.channelFileName;
  savedDone(
    point,
    L(`NSVC saved · ${name}`, `تم حفظ NSVC · ${name}`),
    L("NSVC channel list saved with embedded favorites", "تم حفظ قائمة قنوات NSVC مع المفضلة المضمنة"),
  );
}

function nsvcExportName() {
  return `${(state.channelFileName || "channel_list.nsvc").replace(/\.nsvc$/i, "")}_V7.nsvc`;
}

export async function exportNsvcProject(format) {
  analyseWorkspace(format);
  requireValid(format);
  await reviewSave(await inSteps(openListSnapshotting()));
  page.status(() => L("Preparing NSVC export…", "جارٍ تجهيز تصدير NSVC…"), "busy");
  await saveNsvcFile(nsvcExportName());
  page.status(() => L("NSVC export completed", "اكتمل تصدير NSVC"));
  page.notify(L("NSVC database exported safely", "تم تصدير قاعدة بيانات NSVC بأمان"), 6200);
}
