// Which channel records a repair must look at. After a pass every record it could attach is attached and
// named, and stays so until it changes: the next pass looks only at the records changed or added since,
// and at those it could not attach. A change anywhere else (satellites, transponders, sections) or
// another document asks for a whole pass.
import { state } from "./state.js";
import { DocumentChanges } from "./document_changes.js";

const LISTS = new Set(["dvbs_video_list", "dvbs_radio_list"]);
const followed = new DocumentChanges({ subtree: true, attributes: true, childList: true });
let unresolved = null;

const isListed = (node) => node.nodeName === "channel" && LISTS.has(node.parentNode?.nodeName);

// The records to look at, or null for all of them.
export function channelsToRepair() {
  const records = followed.take();
  if (!unresolved || !followed.watching(state.channelDoc)) return null;
  const nodes = new Set(unresolved);
  for (const record of records) {
    const target = record.target;
    if (record.type === "attributes" && target.nodeName === "channel") nodes.add(target);
    else if (record.type === "childList" && LISTS.has(target.nodeName)) {
      for (const node of record.addedNodes) if (node.nodeType === 1) nodes.add(node);
    } else return null;
  }
  return Array.from(nodes).filter((node) => node.ownerDocument === state.channelDoc && isListed(node));
}

// After a pass over `looked` records (all of them when `whole`): the ones still unattached, and from
// here on the changes to follow (the pass's own corrections are not among them).
export function noteRepaired(looked, stillUnresolved, whole) {
  if (whole || !unresolved) unresolved = new Set();
  for (const node of looked) unresolved.delete(node);
  for (const node of stillUnresolved) unresolved.add(node);
  if (!followed.watching(state.channelDoc)) followed.watch(state.channelDoc);
  else followed.take();
}
