// A list that draws only the rows in view and those just beyond, so fifty thousand rows draw as fast as
// fifty. Every row has the same height; the space of the rows not drawn is the list's padding, inside
// an element that scrolls.
const OVERSCAN = 10;

export class VirtualList {
  // `pitch`: a row's height with the space below it, in pixels; `renderRow(item)`: the row's markup;
  // `above` and `below`: rows drawn beyond the view; `onDraw(items)`: called with the rows just drawn.
  constructor(scroller, element, { pitch, renderRow, above = OVERSCAN, below = OVERSCAN, onDraw = null }) {
    this.scroller = scroller;
    this.element = element;
    this.pitch = pitch;
    this.renderRow = renderRow;
    this.above = above;
    this.below = below;
    this.onDraw = onDraw;
    this.items = [];
    this.drawn = null;
    scroller.addEventListener("scroll", () => this.draw(), { passive: true });
  }

  show(items) {
    this.scroller.scrollTop = 0;
    this.update(items);
  }

  // No rows, and this markup in their place.
  showMessage(html) {
    this.show([]);
    this.element.innerHTML = html;
  }

  // New items where the list is scrolled now. Their whole space is laid out first, so that a scroller
  // whose height follows its content has its height for them when the rows in view are counted.
  update(items) {
    this.items = items;
    this.drawn = null;
    this.element.style.paddingBottom = `${items.length * this.pitch}px`;
    this.draw();
  }

  draw() {
    const { scroller, element, pitch, items } = this;
    // A list not shown yet has no height: it draws as many rows as a screen holds.
    const height = scroller.clientHeight || window.innerHeight;
    const top = scroller.scrollTop - (element.offsetTop - scroller.offsetTop);
    const first = Math.max(0, Math.min(items.length, Math.floor(top / pitch) - this.above));
    const last = Math.min(items.length, Math.ceil((top + height) / pitch) + this.below);
    if (this.drawn && this.drawn.first === first && this.drawn.last === last) return;
    this.drawn = { first, last };
    element.style.paddingTop = `${first * pitch}px`;
    element.style.paddingBottom = `${(items.length - last) * pitch}px`;
    const rows = items.slice(first, last);
    element.innerHTML = rows.map(this.renderRow).join("");
    this.onDraw?.(rows);
  }
}
