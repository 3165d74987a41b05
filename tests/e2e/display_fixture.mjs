// The display settings as the page shows and stores them, and a splitter dragged with the mouse.
export const KEY = "orv-v714-ui";

export const storedSettings = (page) => page.evaluate((key) => JSON.parse(localStorage.getItem(key)), KEY);

export const rootVariable = (page, name) => page.evaluate((name) => getComputedStyle(document.documentElement).getPropertyValue(name).trim(), name);

// What the page shows of the zoom: the number, the button, the variable, and the frame's box on the screen.
export const zoomShown = (page) =>
  page.evaluate(() => {
    const box = document.getElementById("app").getBoundingClientRect();
    return {
      zoom: W.display.uiZoom,
      button: document.getElementById("zoomLevelBtn").textContent,
      variable: getComputedStyle(document.documentElement).getPropertyValue("--ui-zoom").trim(),
      fillsWindow: Math.abs(box.width - innerWidth) < 1 && Math.abs(box.height - innerHeight) < 1,
    };
  });

// Presses near the splitter's top (its middle may be below the window), moves `dx` screen pixels and releases.
export async function dragSplitter(page, selector, dx) {
  const box = await page.locator(selector).boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + 20;
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.mouse.move(x + dx, y, { steps: 5 });
  await page.mouse.up();
}
