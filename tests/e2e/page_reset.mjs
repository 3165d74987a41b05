// Brings a page the tests share back to how a new page of the site starts, through the page's own ways
// back: open dialogs answered with their safe button, menus folded, the lists' filters and searches at
// their first choice, the site's storage emptied, a new silent session (nothing open, nothing selected,
// the Overview tab, the ready line) and no toast.
// Display settings a test changed (zoom, density, columns, pane widths) are not undone: files that change
// them keep a page per test.
export async function resetToStart(page) {
  await page.evaluate(async () => {
    const dialogs = await import("/app/views/dialogs.js");
    dialogs.closeConfirm("cancel");
    dialogs.closePosition(false);
    for (const modal of document.querySelectorAll(".modal.open")) dialogs.closeModal(modal.id);
    for (const menu of document.querySelectorAll("details[open]")) menu.open = false;
    // As the user would choose them again: the view hears of each change.
    for (const box of document.querySelectorAll(".view :is(.view-toolbar, .channel-filters, .fav-tools) select")) {
      if (box.selectedIndex === 0) continue;
      box.selectedIndex = 0;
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
    localStorage.clear();
    (await import("/app/workspace/models.js")).resetWorkspace({ silent: true });
    const toast = document.getElementById("toast");
    toast.classList.remove("show");
    toast.textContent = "";
  });
}
