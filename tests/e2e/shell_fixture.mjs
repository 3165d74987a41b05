// The shown view as the page draws it: the active tab, the active sections and the state field.
export const shownView = (page) =>
  page.evaluate(() => ({
    tabs: Array.from(document.querySelectorAll(".tab.active"), (tab) => tab.dataset.view),
    sections: Array.from(document.querySelectorAll(".view.active"), (section) => section.id),
    state: W.currentView(),
  }));

export const viewIs = (name) => ({ tabs: [name], sections: [`view-${name}`], state: name });
