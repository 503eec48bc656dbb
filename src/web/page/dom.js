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
  for (const m of document.querySelectorAll('.menu.open')) m.classList.remove('open');
}

// The whole window scales down to fit a smaller viewport.
export function fit() {
  const win = document.getElementById('window');
  if (!win) return;
  const w = win.offsetWidth, h = win.offsetHeight;
  const scale = Math.min(1, window.innerWidth / w, window.innerHeight / h);
  win.style.transform = scale < 1 ? `scale(${scale})` : '';
  document.getElementById('stage').style.height = px(Math.ceil(h * scale));
  document.getElementById('stage').style.width = px(Math.ceil(w * scale));
}
