// SPDX-License-Identifier: MIT
// The marks over the board, as the desktop's SelectionFrame draws them, in
// two pure tones with no smoothing: the selection's frame, a ring on each
// landing cell, the hint's disc and the keyboard cursor. Their bits and
// sizes (of a cell MARKS.cellSize pixels wide) come from the contract.
import {cursorOn} from './access.js';
import {CTL, MARK, MARKS} from './contract.js';
import {el, place} from './dom.js';
import {clientArea, control} from './window.js';

const DRAWN = MARK.hint | MARK.cursor | MARK.framed;
const DARK = MARKS.dark, LIGHT = MARKS.light;
const cellMarksOf = new Array(16).fill(0);
let glass = null;

// The tone of pixel (x, y) of a cell `size` device pixels wide, or null.
function markTone(marks, x, y, size) {
  const u = size / MARKS.cellSize, c = size / 2;
  const px = x + 0.5, py = y + 0.5;
  // A band: inside the rectangle inset by `inset`, outside the one inset
  // further, and off the letter's box at the top-left corner.
  const clear = MARKS.letterClear * u;
  const band = ({inset, width}) => {
    const inner = inset + width;
    const inRect = i => px >= i && px < size - i && py >= i && py < size - i;
    return inRect(inset * u) && !inRect(inner * u) && !(px < clear && py < clear);
  };
  const r = Math.hypot(px - c, py - c);
  const ring = ({radius, pen}) => Math.abs(r - radius * u) <= pen * u / 2;
  let tone = null;
  if ((marks & MARK.framed) && (marks & MARK.selected)) {
    if (band(MARKS.frameDark)) tone = DARK;
    if (band(MARKS.frameLight)) tone = LIGHT;
  }
  if ((marks & MARK.framed) && (marks & MARK.landing)) {
    if (ring(MARKS.landingLight)) tone = LIGHT;
    if (ring(MARKS.landingDark)) tone = DARK;
  }
  if (marks & MARK.hint) {
    if (r <= MARKS.hintEdge.radius * u) tone = DARK;
    if (ring(MARKS.hintEdge)) tone = LIGHT;
    // The cross's arms, square ends half their pen past the arm. An odd pen
    // puts their edges through pixels' centres: as the desktop's painter
    // does without smoothing, such a pixel is in on the bottom and right
    // edges, out on the top and left ones.
    const half = MARKS.hintArmPen / 2 * u, arm = MARKS.hintArm * u + half;
    const within = (d, reach) => d > -reach && d <= reach;
    if ((within(py - c, half) && within(px - c, arm)) || (within(px - c, half) && within(py - c, arm))) tone = LIGHT;
  }
  if (marks & MARK.cursor) {
    if (band(MARKS.cursorOuter)) tone = LIGHT;
    if (band(MARKS.cursorDark)) tone = DARK;
    if (band(MARKS.cursorInner)) tone = LIGHT;
  }
  return tone;
}

function drawMarks() {
  const first = control(CTL.Image1, 0);
  if (!first) return;
  if (!glass) {
    glass = el('canvas', 'marks', clientArea());
    glass.setAttribute('aria-hidden', 'true');
  }
  const cell = first.offsetWidth, ratio = Math.max(1, Math.round(window.devicePixelRatio || 1));
  place(glass, first.offsetLeft, first.offsetTop, 4 * cell, 4 * cell);
  const any = cellMarksOf.some(m => m & DRAWN);
  glass.hidden = !any;
  if (!any) return;
  const size = cell * ratio;
  glass.width = 4 * size; glass.height = 4 * size;
  const g = glass.getContext('2d');
  const image = g.createImageData(4 * size, 4 * size);
  cellMarksOf.forEach((marks, i) => {
    if (!(marks & DRAWN)) return;
    const ox = (i % 4) * size, oy = Math.floor(i / 4) * size;
    for (let y = 0; y < size; ++y)
      for (let x = 0; x < size; ++x) {
        const tone = markTone(marks, x, y, size);
        if (!tone) continue;
        const at = 4 * ((oy + y) * 4 * size + ox + x);
        image.data[at] = tone[0]; image.data[at + 1] = tone[1]; image.data[at + 2] = tone[2];
        image.data[at + 3] = 255;
      }
  });
  g.putImageData(image, 0, 0);
}
let marksDue = false;
export function cellMarks(cell, marks) {
  cellMarksOf[cell] = marks;
  const e = control(CTL.Image1, cell);
  if (e) e.dataset.marks = marks;
  // Once the game has marked every cell: drawn, and the board's focus on
  // the cursor's cell, now named as it reads.
  if (!marksDue) {
    marksDue = true;
    queueMicrotask(() => {
      marksDue = false;
      drawMarks();
      const at = cellMarksOf.findIndex(m => m & MARK.cursor);
      cursorOn(at, at >= 0);
    });
  }
}
