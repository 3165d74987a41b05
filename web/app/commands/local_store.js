// The page's own settings in the browser's local storage. A storage that cannot be read reads as holding
// nothing; one that cannot be written keeps the value for this session only.
export function storedText(key) {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function storeText(key, text) {
  try {
    localStorage.setItem(key, text);
  } catch {
    // Not kept: the value lasts while the page is open.
  }
}

// A stored JSON value, or null when there is none or it does not read.
export function storedJson(key) {
  try {
    return JSON.parse(storedText(key) ?? "null");
  } catch {
    return null;
  }
}

export function storeJson(key, value) {
  storeText(key, JSON.stringify(value));
}
