// The engine's save-file picker, where it offers one: the chosen file opened for streamed writing.
// Resolves null without a picker; the user's cancel rejects with an AbortError (see isCancel).
export async function pickSaveFile(suggestedName, { description, mime, ext }) {
  if (typeof globalThis.showSaveFilePicker !== "function") return null;
  const handle = await globalThis.showSaveFilePicker({ suggestedName, types: [{ description, accept: { [mime]: [ext] } }] });
  return { name: handle.name, writable: await handle.createWritable() };
}
