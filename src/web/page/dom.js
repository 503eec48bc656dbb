// SPDX-License-Identifier: MIT
// The page's small helpers for building the window out of elements.

export const px = v => v + 'px';
// A point size in CSS pixels: 96 per inch, as the desktop at scale 1.
export const fontPx = pt => pt * 96 / 72;
export const rgb = c => '#' + (c >>> 0).toString(16).padStart(6, '0');

export const el = (tag, cls, parent) => {
  const e = document.createElement(tag);
  if (cls) e.className = cls;
  if (parent) parent.appendChild(e);
  return e;
};
export const place = (e, left, top, width, height) => {
  e.style.left = px(left); e.style.top = px(top);
  e.style.width = px(width); e.style.height = px(height);
};
export const font = (e, pointSize, italic) => {
  e.style.fontSize = px(fontPx(pointSize));
  if (italic) e.style.fontStyle = 'italic';
};

export function closeMenus() {
  for (const m of document.querySelectorAll('.menu.open')) {
    m.classList.remove('open');
    m.querySelector('.menu-title').setAttribute('aria-expanded', 'false');
  }
  for (const item of document.querySelectorAll('.menu-item.active')) item.classList.remove('active');
}

// The window is out of the layout while the game builds it (window.js);
// whatever shows first, the board or a box, brings it in.
export const showWindow = () => document.getElementById('window').classList.remove('building');

// The whole window shown, with any box open over it, scaled by one factor
// down to what is visible. The stage clips what it holds, so the page never
// lays out wider than the screen (a phone's layout viewport would grow to
// the unscaled window and the scale stay 1); what is visible is the visual
// viewport, within the root's client box.
export function fit() {
  const win = document.getElementById('window'), stage = document.getElementById('stage');
  if (!win) return;
  showWindow();
  let w = win.offsetWidth, h = win.offsetHeight;
  for (const layer of win.querySelectorAll('.modal')) {
    w = Math.max(w, layer.offsetWidth);
    h = Math.max(h, layer.offsetHeight);
  }
  const root = document.documentElement, view = window.visualViewport;
  const width = Math.min(root.clientWidth, view ? view.width : Infinity);
  const height = Math.min(root.clientHeight, view ? view.height : Infinity);
  const scale = Math.min(1, width / w, height / h);
  win.style.transform = scale < 1 ? `scale(${scale})` : '';
  stage.style.width = px(Math.floor(w * scale));
  stage.style.height = px(Math.floor(h * scale));
}
if (window.visualViewport) window.visualViewport.addEventListener('resize', () => fit());
