// SPDX-License-Identifier: MIT
// The main window: its client area and the controls the game writes to,
// each text kept inside its box, and the moment the board counts as drawn.
import {boardCell, focusBoard, labelButton, pressedByKeys, tabStop} from './access.js';
import {CTL} from './contract.js';
import {closeMenus, el, fit, font, place, px, rgb} from './dom.js';
import {click} from './game.js';

const controls = new Map();  // "ctl/index" -> element
const key = (ctl, index) => ctl + '/' + index;
let client = null, menubar = null;

export const control = (ctl, index) => controls.get(key(ctl, index));
export const clientArea = () => client;
export const menuBar = () => menubar;

// A tap is a click: pointer events cover mouse, pen and touch alike.
function clickable(e, handler) {
  e.addEventListener('click', ev => { if (ev.button === 0) handler(); });
}

// --- the window ----------------------------------------------------------
export function window_(width, height, ground, buttonGround, caption) {
  document.title = caption;
  const win = document.getElementById('window');
  win.textContent = '';
  menubar = el('div', 'menubar', win);
  menubar.setAttribute('role', 'menubar');
  // The mouse opens the menus without taking the focus from the board.
  menubar.addEventListener('mousedown', ev => ev.preventDefault());
  client = el('div', 'client', win);
  client.style.width = px(width); client.style.height = px(height);
  client.style.background = rgb(ground);
  document.documentElement.style.setProperty('--button-ground', rgb(buttonGround));
  document.addEventListener('click', ev => { if (!ev.target.closest('.menu')) closeMenus(); });
  window.addEventListener('resize', fit);
  // Out of the page's layout while the game builds it: the browser would
  // lay out and paint the half-built window at each wait of the start (the
  // tabs' lock, the records) and again once it is whole (dom.js showWindow).
  win.classList.add('building');
}

// --- a text too big for its box ----------------------------------------
// Measured here, as the browser draws it, and placed by the game's rules
// (design/TextFit.h, exported as vx_ink_fit and vx_ink_shift): a text whose
// ink does not fit is made smaller by one factor about the middle of its
// ink, then moved the fewest whole pixels that put its ink inside, as the
// desktop draws it.
let fontIn = false;
const fitted = new Set();  // the text elements that carry a text
const measure = document.createElement('canvas').getContext('2d');

// The bounds of a line's outlines about its start on the baseline, as the
// desktop takes them from the glyphs: the canvas's own figures are whole
// pixels, so the line is drawn eight times larger and its ink read back.
const outlines = new Map();
const scratch = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
function outlineBounds(line, style, size, m) {
  const id = `${style.fontStyle}/${style.fontWeight}/${size}/${line}`;
  if (outlines.has(id)) return outlines.get(id);
  // The ink lies within the canvas's figures grown by ROUGH (below): a
  // margin of a pixel beyond that keeps it all on the canvas.
  const S = 8, pad = ROUGH + 1;
  const w = Math.ceil(m.actualBoundingBoxLeft + m.actualBoundingBoxRight + 2 * pad) * S;
  const h = Math.ceil(m.actualBoundingBoxAscent + m.actualBoundingBoxDescent + 2 * pad) * S;
  // A line too long for a canvas (a move line of a file the player loaded
  // may be of any length) takes the canvas's own whole-pixel figures.
  if (!(w <= 16384 && h <= 16384 && w * h <= (1 << 24)))
    return {left: -m.actualBoundingBoxLeft, right: m.actualBoundingBoxRight, top: -m.actualBoundingBoxAscent,
            bottom: m.actualBoundingBoxDescent};
  const ox = (m.actualBoundingBoxLeft + pad) * S, oy = (m.actualBoundingBoxAscent + pad) * S;
  scratch.canvas.width = w; scratch.canvas.height = h;
  scratch.font = `${style.fontStyle} ${style.fontWeight} ${size * S}px ${style.fontFamily}`;
  scratch.fillStyle = '#000';
  scratch.fillText(line, ox, oy);
  const alpha = scratch.getImageData(0, 0, w, h).data;
  // The first and last rows with ink, then the first and last columns
  // between them: each scan stops at the first ink it meets.
  const inked = (x, y) => alpha[4 * (y * w + x) + 3] > 127;
  const rowInked = y => { for (let x = 0; x < w; ++x) if (inked(x, y)) return true; return false; };
  const columnInked = (x, y0, y1) => { for (let y = y0; y <= y1; ++y) if (inked(x, y)) return true; return false; };
  let y0 = 0, y1 = h - 1, x0 = 0, x1 = w - 1;
  while (y0 < h && !rowInked(y0)) ++y0;
  let ink = {left: 0, right: 0, top: 0, bottom: 0};
  if (y0 < h) {
    while (!rowInked(y1)) --y1;
    while (!columnInked(x0, y0, y1)) ++x0;
    while (!columnInked(x1, y0, y1)) --x1;
    ink = {left: (x0 - ox) / S, right: (x1 + 1 - ox) / S, top: (y0 - oy) / S, bottom: (y1 + 1 - oy) / S};
  }
  outlines.set(id, ink);
  return ink;
}

// The ink never reaches past the canvas's own whole-pixel figures by more
// than this: a text whose box holds those figures grown by it fits, and its
// outlines need no closer look (drawing every text eight times larger took
// a fifth of the page's start).
const ROUGH = 1;
function roughBounds(m) {
  return {left: -m.actualBoundingBoxLeft - ROUGH, right: m.actualBoundingBoxRight + ROUGH,
          top: -m.actualBoundingBoxAscent - ROUGH, bottom: m.actualBoundingBoxDescent + ROUGH};
}

function fitText(span) {
  applyFit(span, measureFit(span));
}
// The transform that keeps span's ink inside its box ('' for none), read
// from the page without writing to it, so that a page of texts is read in
// one layout.
function measureFit(span) {
  // A text that cannot be measured stays as it is, cut by its box.
  try {
    return fitInk(span);
  } catch (err) {
    console.warn('text not fitted: ' + err);
    return {transform: ''};
  }
}
function applyFit(span, {transform, origin}) {
  if (origin) span.style.transformOrigin = origin;
  span.style.transform = transform;
}
function fitInk(span) {
  const none = {transform: ''};
  const box = span.parentElement;
  if (!fontIn || !box || !span.textContent) return none;
  const style = getComputedStyle(span);
  measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
  const size = parseFloat(style.fontSize), lineHeight = parseFloat(style.lineHeight);
  const width = box.clientWidth, height = box.clientHeight;
  if (box.hidden || width <= 0 || height <= 0) return none;  // fitted when shown
  const lines = span.textContent.split('\n').map(line => [line, measure.measureText(line)]);
  const visibleBox = box.classList.contains('button-label') ? 1 : 0;
  const inkOf = bounds => {
    let left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    lines.forEach(([line, m], k) => {
      if (!m.width && !line.trim()) return;
      // Where CSS sets the line: its baseline amid the line's height, the
      // line aligned in the box.
      const baseline = k * lineHeight + (lineHeight - (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent)) / 2 +
                       m.fontBoundingBoxAscent;
      const x = style.textAlign === 'center' ? (width - m.width) / 2 : 0;
      const ink = bounds(line, m);
      left = Math.min(left, x + ink.left);
      right = Math.max(right, x + ink.right);
      top = Math.min(top, baseline + ink.top);
      bottom = Math.max(bottom, baseline + ink.bottom);
    });
    return {left, right, top, bottom};
  };
  const fitOf = ({left, right, top, bottom}) => Module._vx_ink_fit(right - left, bottom - top, width, height, visibleBox);
  const rough = inkOf((line, m) => roughBounds(m));
  if (rough.right <= rough.left || rough.bottom <= rough.top || !size || fitOf(rough) >= 1) return none;
  const {left, right, top, bottom} = inkOf((line, m) => outlineBounds(line, style, size, m));
  if (right <= left || bottom <= top) return none;
  const fit = fitOf({left, right, top, bottom});
  if (fit >= 1) return none;
  const cx = (left + right) / 2, cy = (top + bottom) / 2;
  const ink = [cx - (cx - left) * fit, cy - (cy - top) * fit, cx + (right - cx) * fit, cy + (bottom - cy) * fit];
  const margin = 1;
  const dx = Module._vx_ink_shift(Math.floor(ink[0]), Math.ceil(ink[2]), 0, width, margin);
  const dy = Module._vx_ink_shift(Math.floor(ink[1]), Math.ceil(ink[3]), 0, height, margin);
  return {transform: `translate(${dx}px, ${dy}px) scale(${fit})`, origin: `${cx}px ${cy}px`};
}
function setTextOf(e, text) {
  const span = e.firstChild;
  // A push button holds its text alone (the editor's OK and DEL).
  if (!span || !fitted.has(span)) {
    e.textContent = text;
    return;
  }
  span.textContent = text;
  fitText(span);
}
export function textElement(e, text) {
  el('span', 'text', e);
  fitted.add(e.firstChild);
  setTextOf(e, text);
}

// A cell's letter is part of its cell: a screen reader reads the cell.
export function label(ctl, index, left, top, width, height, text, pointSize, italic, color, button, centred, shown) {
  const letter = ctl === CTL.Label2 && control(CTL.Image1, index);
  const e = el('div', 'label' + (button ? ' button-label' : '') + (centred ? ' centred' : ''),
               letter ? letter.parentElement : client);
  place(e, left, top, width, height);
  font(e, pointSize, italic);
  e.style.color = rgb(color);
  textElement(e, text);
  e.hidden = !shown;
  e.dataset.ctl = ctl; e.dataset.index = index;
  controls.set(key(ctl, index), e);
  clickable(e, () => click(ctl, index));
  if (letter) e.setAttribute('aria-hidden', 'true');
  if (tabStop(ctl)) {
    pressedByKeys(e, () => click(ctl, index));
    if (button) labelButton(e, true);
  }
}

export function labelColor(ctl, index, color) {
  const e = controls.get(key(ctl, index));
  if (e) e.style.color = rgb(color);
}

// 文字をはっきり表示: each cell's letter on a plate inside its box's first
// line, which stays the picture's; a colour below 0 takes the plates away.
export function letterPlates(color) {
  for (let i = 0; i < 16; ++i) {
    const e = controls.get(key(CTL.Label2, i));
    if (!e) continue;
    const plate = color < 0 ? '' : `linear-gradient(${rgb(color)}, ${rgb(color)})`;
    e.style.background = plate && `${plate} 1px 1px / calc(100% - 1px) calc(100% - 1px) no-repeat`;
  }
}

// What a screen reader says for a control (play/AccessibleText).
export function name(ctl, index, text) {
  const e = controls.get(key(ctl, index));
  if (!e || ctl === CTL.Label2) return;
  if (!e.hasAttribute('role')) e.setAttribute('role', ctl === CTL.Image3 ? 'img' : 'note');
  if (text) e.setAttribute('aria-label', text); else e.removeAttribute('aria-label');
}

export function picture(ctl, index, left, top, width, height, framed, shown, url) {
  const e = el('div', 'picture' + (framed ? ' framed' : ''), client);
  place(e, left, top, width, height);
  e.hidden = !shown;
  e.dataset.ctl = ctl; e.dataset.index = index;
  setPictureOf(e, url);
  controls.set(key(ctl, index), e);
  clickable(e, () => click(ctl, index));
  if (ctl === CTL.Image1) boardCell(index, e);
}

export function setPictureOf(e, url) {
  e.style.backgroundImage = url ? `url("${url}")` : 'none';
  e.dataset.picture = url;
}

export function button(ctl, left, top, width, height, text, pointSize) {
  const e = el('button', 'push', client);
  e.type = 'button';
  place(e, left, top, width, height);
  font(e, pointSize, false);
  e.textContent = text;
  e.hidden = true;
  e.tabIndex = tabStop(ctl);
  e.dataset.ctl = ctl; e.dataset.index = 0;
  controls.set(key(ctl, 0), e);
  clickable(e, () => click(ctl, 0));
}

export function setText(ctl, index, text) {
  const e = controls.get(key(ctl, index));
  if (e) setTextOf(e, text);
}
export function setVisible(ctl, index, visible) {
  const e = controls.get(key(ctl, index));
  if (!e) return;
  // A hidden control takes the focus with it: it goes back to the board.
  const focused = !visible && e === document.activeElement;
  e.hidden = !visible;
  if (focused) focusBoard();
  if (visible && e.firstChild && fitted.has(e.firstChild)) fitText(e.firstChild);
  // The editor's OK comes and goes with the editor, where 難易度 is a button.
  if (ctl === CTL.Command1 && control(CTL.Label7, 0)) labelButton(control(CTL.Label7, 0), visible);
}
export function setPicture(ctl, index, url) {
  const e = controls.get(key(ctl, index));
  if (e) setPictureOf(e, url);
}

// The board counts as drawn once the game's font is in: the page marks the
// moment (performance mark 'veltrix-board') and boardDrawn settles.
function fitAgain() {
  for (const span of fitted) if (!span.isConnected) fitted.delete(span);
  const fits = [...fitted].map(span => [span, measureFit(span)]);
  for (const [span, fit] of fits) applyFit(span, fit);
}
let drawn;
export const boardDrawn = new Promise(resolve => { drawn = resolve; });
export function ready() {
  fit();
  // The focus starts on the board, unless a box has it.
  if (!document.querySelector('.modal')) focusBoard();
  document.fonts.load('bold 16px "Veltrix Gothic"').then(() => document.fonts.ready).finally(() => {
    fontIn = true;
    fitAgain();
    document.body.classList.add('ready');
    performance.mark('veltrix-board');
    drawn();
    // The rest of the font, which the board did not need, before a box
    // needs it; a text measured before its part came in is fitted again.
    document.fonts.addEventListener('loadingdone', fitAgain);
    for (const face of document.fonts) if (face.status === 'unloaded') face.load().catch(() => {});
  });
}
