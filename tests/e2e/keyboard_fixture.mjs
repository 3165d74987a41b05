// The on-screen keyboard from the tests: it focuses its preview a moment after opening, with the caret
// at the end, so text filled in before then could land after the old text.
export async function keyboardReady(page) {
  await page.waitForFunction(() => document.activeElement?.id === "keyboardPreview");
}

export async function typeInKeyboard(page, text) {
  await keyboardReady(page);
  await page.fill("#keyboardPreview", text);
}
