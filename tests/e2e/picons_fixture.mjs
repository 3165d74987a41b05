// Picon libraries for the page tests: PNG pictures in ZIP archives made here, a channel list to match
// them against, and a look at the Picons view.
import { pngImage } from "../support/png.mjs";
import { channelList } from "./channels_fixture.mjs";

export const CHANNELS = channelList({ tv: ["BBC One", "Das Erste", "Sport 1", "Movie Max Premium", "Kanal 7"], radio: ["Sport 1"] });

// A small picture of its own colour for each name, so exported bytes can be told apart.
export const picture = (seed, width = 8, height = 6) => pngImage(width, height, (x, y) => [(seed * 40) % 256, (x * 30) % 256, (y * 40) % 256, 255]);

export async function loadZip(page, name, buffer) {
  await page.setInputFiles("#piconZipInput", { name, mimeType: "application/zip", buffer });
}

export const toastText = (page) => page.textContent("#toast");
// The drawn rows, top to bottom: file name, channel cell, export name, badge.
export const drawnRows = (page) =>
  page.evaluate(() =>
    Array.from(document.querySelectorAll("#piconMatchList .picon-row"), (row) => ({
      file: row.querySelector(".picon-file b").textContent,
      channel: row.querySelector(".picon-match").textContent,
      exportName: row.querySelector(".picon-export-name").value,
      badge: row.querySelector(".picon-badge").textContent,
      status: row.classList[1],
    })),
  );

export const summaryCards = (page) =>
  page.evaluate(() => Array.from(document.querySelectorAll("#piconSummary .picon-card"), (card) => card.innerText.replace(/\s*\n\s*/g, " | ")));

// Object URLs the page holds now: made less revoked, counted from the page's start.
export const countObjectUrls = () => {
  const live = new Set();
  const create = URL.createObjectURL.bind(URL);
  const revoke = URL.revokeObjectURL.bind(URL);
  URL.createObjectURL = (blob) => {
    const url = create(blob);
    live.add(url);
    return url;
  };
  URL.revokeObjectURL = (url) => {
    live.delete(url);
    revoke(url);
  };
  window.liveObjectUrls = () => live.size;
};

// A save-file picker that keeps what is written; `window.picker.cancel` makes the next pick a cancel.
export const fakeSavePicker = () => {
  window.picker = { calls: [], chunks: [], closed: false, aborted: false, cancel: false };
  window.showSaveFilePicker = async (options) => {
    window.picker.calls.push(options);
    if (window.picker.cancel) throw new DOMException("The user aborted a request.", "AbortError");
    return {
      name: options.suggestedName,
      createWritable: async () => ({
        write: async (chunk) => void window.picker.chunks.push(Array.from(new Uint8Array(chunk instanceof Blob ? await chunk.arrayBuffer() : chunk))),
        close: async () => void (window.picker.closed = true),
        abort: async () => void (window.picker.aborted = true),
      }),
    };
  };
};

// The pixels of a PNG, decoded by the page: {width, height, at(x, y) → [r, g, b, a]}.
export async function decodePng(page, bytes) {
  const { width, height, data } = await page.evaluate(async (base64) => {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height, data: Array.from(context.getImageData(0, 0, bitmap.width, bitmap.height).data) };
  }, Buffer.from(bytes).toString("base64"));
  return { width, height, at: (x, y) => data.slice((y * width + x) * 4, (y * width + x) * 4 + 4) };
}
