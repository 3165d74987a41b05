// The update check: the host asks the maker's update server whether a newer version is offered, and
// opens the offer's download page in the user's browser.
import { L } from "./language.js";
import { page } from "./port.js";
import { checkUpdate, openDownloadPage } from "./host_api.js";
import { storeText, storedText } from "./local_store.js";

const SKIPPED_KEY = "orv-skipped-update";
// Releases before this one kept the skipped version here; it is still read, never written.
const OLDER_SKIPPED_KEY = "orv-v709-skipped-update";

let updateCheckInFlight = false;

// The version the user chose to skip; empty when there is none or storage cannot be read.
function updateSkippedVersion() {
  return storedText(SKIPPED_KEY) ?? storedText(OLDER_SKIPPED_KEY) ?? "";
}

// An offer the user skipped; a mandatory one is never skipped.
function skippedOffer(answer) {
  const manifest = answer.manifest && typeof answer.manifest === "object" ? answer.manifest : {};
  const skipped = updateSkippedVersion();
  return manifest.mandatory !== true && skipped !== "" && skipped === manifest.latest_version;
}

// Without storage the offer simply comes back at the next start.
export function setUpdateSkippedVersion(version) {
  storeText(SKIPPED_KEY, version);
}

async function askUpdateServer() {
  const answer = await checkUpdate();
  if (answer.ok !== true) throw new Error(answer.error || L("Update server is unavailable.", "خادم التحديثات غير متاح."));
  return answer;
}

// One check at a time; an automatic check (not `manual`) offers only what the user has not skipped and
// says nothing when there is no update or the check fails.
export async function checkForUpdates({ manual = false } = {}) {
  if (updateCheckInFlight) return;
  updateCheckInFlight = true;
  page.updateChecking(true);
  if (manual) page.status(() => L("Checking the official Velmora update server…", "جارٍ التحقق من خادم تحديثات Velmora الرسمي…"), "busy");
  try {
    const answer = await askUpdateServer();
    if (answer.update_available === true) {
      if (manual || !skippedOffer(answer)) page.offerUpdate(answer);
    }
    else if (manual) page.notify(L(`Orvanta V${answer.current_version} is up to date.`, `Orvanta V${answer.current_version} محدّث.`), 5000);
  } catch (error) {
    if (manual) page.notify(error?.message || L("Could not check for updates now.", "تعذّر التحقق من التحديثات الآن."), 6500);
  } finally {
    updateCheckInFlight = false;
    page.updateChecking(false);
    if (manual) page.status(() => L("Ready", "جاهز"));
  }
}

// Fails with the host's message when the page could not be opened.
export async function openUpdatePage(url) {
  const reply = await openDownloadPage(url);
  if (reply.ok !== true) throw new Error(reply.error || L("Could not open the download page.", "تعذّر فتح صفحة التنزيل."));
}
