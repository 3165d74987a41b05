// The properties pane beside a list: hidden by its closing button, shown again on request.
import { L } from "../commands/language.js";
import { toast } from "./feedback.js";

function setPaneCollapsed(pane, collapsed) {
  pane.classList.toggle("collapsed", collapsed);
  pane.parentElement?.classList.toggle("inspector-collapsed", collapsed);
}

export function showInspector(id) {
  const pane = document.getElementById(id);
  if (pane) setPaneCollapsed(pane, false);
}

// Delegated, so panes drawn by any view get the behaviour without binding of their own.
export function bindPaneButtons() {
  document.addEventListener("click", (event) => {
    const button = event.target instanceof Element ? event.target.closest(".collapse-pane[data-collapse]") : null;
    const pane = button && document.getElementById(button.dataset.collapse);
    if (!pane) return;
    setPaneCollapsed(pane, true);
    toast(L("Properties panel hidden. Double-click an item to open it again.", "تم إخفاء لوحة الخصائص. انقر نقرًا مزدوجًا على أي عنصر لإظهارها مجددًا."));
  });
}
