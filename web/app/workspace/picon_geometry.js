// The arithmetic of the picon editor: output size, quarter turns, fitting the turned image, and the
// other side of a size kept in proportion.

// 0–359; a negative rotation wraps.
export const normalizeRotation = (degrees) => ((degrees % 360) + 360) % 360;

// A size field's whole number, the natural size when it is 0 or no number, and at least 1.
export function outputDimension(text, natural) {
  const n = parseInt(String(text ?? ""), 10);
  return Math.max(1, Number.isNaN(n) || n === 0 ? natural : n);
}

// How the image is drawn on a canvas of `width` × `height` around its centre: turned by `rotation`, then
// scaled so that the whole turned image fits. `visible` is the box it covers on the canvas.
export function piconDrawPlan({ naturalWidth, naturalHeight, width, height, rotation }) {
  const turn = normalizeRotation(rotation);
  const sideways = turn === 90 || turn === 270;
  const turnedWidth = sideways ? naturalHeight : naturalWidth;
  const turnedHeight = sideways ? naturalWidth : naturalHeight;
  const scale = Math.min(width / turnedWidth, height / turnedHeight);
  const visible = { width: turnedWidth * scale, height: turnedHeight * scale };
  return {
    rotation: turn,
    scale,
    drawWidth: naturalWidth * scale,
    drawHeight: naturalHeight * scale,
    visible: { ...visible, left: (width - visible.width) / 2, top: (height - visible.height) / 2 },
  };
}

// The other size field when the proportion is kept; `aspect` is the unturned image's width / height.
export function proportionalDimension(changed, text, aspect) {
  const value = parseInt(String(text ?? ""), 10) || 1;
  return Math.max(1, Math.round(changed === "width" ? value / aspect : value * aspect));
}
