// The update offer: the offered version, "Skip this version", "Later" and the download page. A mandatory
// offer can only be taken: it has neither skip nor later, and Escape leaves it open.
import { L } from "../commands/language.js";
import { openUpdatePage, setUpdateSkippedVersion } from "../commands/update_check.js";
import { closeModal, isModalOpen, openModal } from "./dialogs.js";
import { toast, whileBusy } from "./feedback.js";

const byId = (id) => document.getElementById(id);

let currentUpdateManifest = null;

const offerIsMandatory = () => currentUpdateManifest?.mandatory === true;

export function showUpdateModal(payload) {
  const manifest = payload?.manifest && typeof payload.manifest === "object" ? payload.manifest : {};
  const mandatory = manifest.mandatory === true;
  currentUpdateManifest = manifest;
  const label = manifest.latest_version ? `V${manifest.latest_version}` : "—";
  byId("updateTitle").textContent = mandatory
    ? L(`Orvanta ${label} is required`, `التحديث إلى Orvanta ${label} مطلوب`)
    : L(`Orvanta ${label} is available`, `يتوفر Orvanta ${label}`);
  byId("updateVersionPill").textContent = label;
  byId("updateText").textContent = mandatory
    ? L("This version must be installed to keep using Orvanta. Download it from the official Velmora web site.",
        "يجب تثبيت هذا الإصدار لمواصلة استخدام Orvanta. نزّله من موقع Velmora الرسمي.")
    : L("A newer version is available from the official Velmora web site.", "يتوفر إصدار أحدث من موقع Velmora الرسمي.");
  byId("updateSkipBtn").textContent = L("Skip this version", "تخطي هذا الإصدار");
  byId("updateLaterBtn").textContent = L("Later", "لاحقًا");
  byId("updateSkipBtn").hidden = mandatory;
  byId("updateLaterBtn").hidden = mandatory;
  byId("updateDownloadBtn").textContent = L("Download", "تنزيل");
  openModal("updateModal");
}

function closeUpdateModal() {
  closeModal("updateModal");
}

// Escape's answer: the offer closes unless it is mandatory.
export function dismissUpdateModal() {
  if (isModalOpen("updateModal") && !offerIsMandatory()) closeUpdateModal();
}

export async function openCurrentUpdate() {
  const mandatory = offerIsMandatory();
  const label = () => (mandatory ? L("Download Required Update", "تنزيل التحديث المطلوب") : L("Download Update", "تنزيل التحديث"));
  await whileBusy(byId("updateDownloadBtn"), L("Opening…", "جارٍ الفتح…"), label, async () => {
    try {
      await openUpdatePage(currentUpdateManifest?.download_url);
      if (!mandatory) closeUpdateModal();
    } catch (error) {
      toast(error?.message || L("Could not open the download page.", "تعذّر فتح صفحة التنزيل."), 6500);
    }
  });
}

// The check button shows that a check is running.
export function markUpdateCheck(running) {
  byId("checkUpdatesBtn").classList.toggle("busy", running);
}

export function bindUpdateDialog() {
  byId("updateLaterBtn").addEventListener("click", closeUpdateModal);
  byId("updateSkipBtn").addEventListener("click", () => {
    if (currentUpdateManifest?.latest_version) setUpdateSkippedVersion(currentUpdateManifest.latest_version);
    closeUpdateModal();
  });
  byId("updateDownloadBtn").addEventListener("click", openCurrentUpdate);
}
