// Names the open project's file can store. A Windows-1252 CHL/BIN file holds few characters beyond Latin
// ones: a name it cannot store is refused when it is entered, not when the list is saved.
import { state } from "../workspace/state.js";
import { formatSteps } from "./format_table.js";
import { L } from "./language.js";
import { refuse } from "./preconditions.js";

// {character, encoding} of the first character of the name the file cannot store, or null.
function unstorable(name) {
  return formatSteps().unstorableCharacter?.(String(name ?? ""), state.adapterMeta) ?? null;
}

export const storable = (name) => !unstorable(name);

// A toast naming the first character of the name that the file cannot store; answers true when it refused.
export function refusesUnstorableName(name) {
  const found = unstorable(name);
  if (!found) return false;
  const { character, encoding } = found;
  refuse(
    L(
      `“${character}” cannot be stored in this list's ${encoding} file. Remove it from the name.`,
      `لا يمكن تخزين “${character}” في ملف هذه القائمة بترميز ${encoding}. احذفه من الاسم.`,
    ),
    5200,
  );
  return true;
}
