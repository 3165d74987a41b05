// A list that draws only the rows in view and those just beyond, so fifty thousand rows draw as fast as
// fifty. Every row has the same height; the space of the rows not drawn is the list's padding, inside
// an element that scrolls.
const OVERSCAN = 10;

export class VirtualList {
  // `pitch`: a row's height with the space below it, in pixels; `renderRow(item)`: the row's markup.
  constructor(scroller, element, { pitch, renderRow }) {
    this.scroller = scroller;
    this.element = element;
    this.pitch = pitch;
    this.renderRow = renderRow;
    this.items = [];
    this.drawn = null;
    scroller.addEventListener("scroll", () => this.draw(), { passive: true });
  }

  show(items) {
    this.items = items;
    this.drawn = null;
    this.scroller.scrollTop = 0;
    this.draw();
  }

  draw() {
    const { scroller, element, pitch, items } = this;
    // A list not shown yet has no height: it draws as many rows as a screen holds.
    const height = scroller.clientHeight || window.innerHeight;
    const top = scroller.scrollTop - (element.offsetTop - scroller.offsetTop);
    const first = Math.max(0, Math.floor(top / pitch) - OVERSCAN);
    const last = Math.min(items.length, Math.ceil((top + height) / pitch) + OVERSCAN);
    if (this.drawn && this.drawn.first === first && this.drawn.last === last) return;
    this.drawn = { first, last };
    element.style.paddingTop = `${first * pitch}px`;
    element.style.paddingBottom = `${(items.length - last) * pitch}px`;
    element.innerHTML = items.slice(first, last).map(this.renderRow).join("");
  }
}
