// The host's API: every request the page makes of the program, named by what it asks. Replies are the
// host's JSON as it stands; callers word the failures.
import { getJson, postJson } from "./host.js";

// The running service: its name, version, port and the system it runs on.
export const health = () => getJson("/api/health");

// The native open dialog; `kind` "channel" or "favorite".
export const openFileDialog = (kind) => postJson("/api/open-file", { kind });

// The native save dialog, then the file written: `{ name, content | content_base64, backup }`.
export const saveFile = (request) => postJson("/api/save-file", request);

// The file named on the command line, once.
export const startupFile = () => getJson("/api/startup-file");

export const openNsvc = (name, contentBase64) => postJson("/api/nsvc/open", { name, content_base64: contentBase64 });

export const saveNsvc = (payload) => postJson("/api/nsvc/save", payload);

export const fetchDataSource = ({ url, key, satellite }) => postJson("/api/fetch-data-source", { url, api_key: key, satellite });

export const fetchOpenPli = () => getJson("/api/fetch-openpli");

// The request time keeps any cache between page and host out of the answer.
export const checkUpdate = () => getJson(`/api/update/check?t=${Date.now()}`);

export const openDownloadPage = (url) => postJson("/api/update/open", { url });

// The application window: whether the page holds unsaved changes, a close it waits for, and its answer.
export const tellUnsaved = (unsaved) => postJson("/api/window/unsaved", { unsaved });

export const waitForWindowClose = () => postJson("/api/window/wait-close", {});

export const answerWindowClose = (close) => postJson("/api/window/close-answer", { close });
