// Commands that need open lists say what to open first, and show the overview where that is done.
import { L } from "./language.js";
import { channelReady, pairReady } from "../workspace/models.js";
import { page } from "./port.js";

// A refused action: its message, and nothing changed. Answers null, as a flow that did nothing.
export function refuse(message, ms) {
  page.notify(message, ms);
  return null;
}

export function requireWorkspace(action = "continue", { pair = false } = {}) {
  if (pair ? pairReady() : channelReady()) return true;
  const lead = pair
    ? L("Open or create a favorites list to ", "افتح قائمة مفضلة أو أنشئها من أجل: ")
    : L("Open a channel list to ", "افتح قائمة قنوات من أجل: ");
  page.notify(`${lead}${action}.`, 4200);
  page.navigate("overview");
  return false;
}
