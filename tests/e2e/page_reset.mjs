// Brings a page the tests share back to how a new page of the site starts, through the page's own ways
// back: open dialogs answered with their safe button, menus folded, the lists' filters, searches and
// options at their first choice, the window at its first size, the display settings (zoom, density,
// columns, pane widths, panes shown) and the language at their defaults, the site's storage emptied and
// what the page keeps of it read again, a new silent session (nothing open, nothing selected, the
// Overview tab, the ready line) and no toast.
// Markup a test added to the page and listeners it bound stay: the files that add them remove them.
const firstSizes = new WeakMap();

export async function resetToStart(page) {
  // The first reset runs before the file's first test, on the page as it was opened.
  if (!firstSizes.has(page)) firstSizes.set(page, page.viewportSize());
  const size = firstSizes.get(page);
  const now = page.viewportSize();
  if (now.width !== size.width || now.height !== size.height) await page.setViewportSize(size);
  await page.evaluate(async () => {
    const dialogs = await import("/app/views/dialogs.js");
    dialogs.closeConfirm("cancel");
    dialogs.closePosition(false);
    for (const modal of document.querySelectorAll(".modal.open")) dialogs.closeModal(modal.id);
    for (const menu of document.querySelectorAll("details[open]")) menu.open = false;
    // As the user would choose them again: the view hears of each change.
    const controls = ".view :is(.view-toolbar, .channel-filters, .fav-tools, .compare-filters)";
    for (const box of document.querySelectorAll(`${controls} select`)) {
      if (box.selectedIndex === 0) continue;
      box.selectedIndex = 0;
      box.dispatchEvent(new Event("change", { bubbles: true }));
    }
    for (const box of document.querySelectorAll(`${controls} input[type="checkbox"]`)) {
      if (box.checked === box.defaultChecked) continue;
      box.checked = box.defaultChecked;
      box.dispatchEvent(new Event("change", { bubbles: true }));
    }
    for (const field of document.querySelectorAll('.view input[type="search"]')) {
      if (field.value === "") continue;
      field.value = "";
      field.dispatchEvent(new Event("input", { bubbles: true }));
    }
  });
  // A second task: the callers answered above have gone on by then, so nothing they say lands after the reset.
  await page.evaluate(async () => {
    (await import("/app/workspace/models.js")).resetWorkspace({ silent: true });
    const load = (name) => import(`/app/views/${name}.js`);
    const [display, columns, density, zoom, panes, language, keyboard] = await Promise.all(
      ["display", "channel_columns", "density", "zoom", "panes", "language_view", "keyboard"].map(load),
    );
    if (document.documentElement.lang !== "en") language.applyLanguage("en", { silent: true });
    // The pane widths a splitter set; the zoom and the density set their own again below.
    const root = document.documentElement;
    for (const name of Array.from(root.style)) if (name.startsWith("--")) root.style.removeProperty(name);
    display.display.columns = columns.initialColumns();
    document.getElementById("columnChooser").hidden = true;
    for (const pane of document.querySelectorAll(".collapsed[id]")) panes.showInspector(pane.id);
    zoom.applyUiZoom(display.DEFAULT_ZOOM, { silent: true });
    density.applyDensity("ultra");
    localStorage.clear();
    keyboard.loadKeyboardMemory();
    const toast = document.getElementById("toast");
    toast.classList.remove("show");
    toast.textContent = "";
  });
}
