// SPDX-License-Identifier: MIT
// The page's side of the game: it draws what the game says, waits for the
// player where the game waits, and hands every click to the game. It keeps
// no rule and no state of play; all of that is in the WebAssembly.
'use strict';

const VX = (() => {
  const px = v => v + 'px';
  // A point size in CSS pixels: 96 per inch, as the desktop at scale 1.
  const fontPx = pt => pt * 96 / 72;
  const rgb = c => '#' + (c >>> 0).toString(16).padStart(6, '0');
  const controls = new Map();  // "ctl/index" -> element
  // Ctl of shared/Screen.h: the cells' letters and pictures, the solved mark.
  const CTL_LETTER = 1, CTL_IMAGE1 = 24, CTL_IMAGE3 = 25;
  const key = (ctl, index) => ctl + '/' + index;
  let client = null, menubar = null, currentMenu = null;
  let busy = false;     // the game is running an event (or waits in a box)
  let ended = false;

  const el = (tag, cls, parent) => {
    const e = document.createElement(tag);
    if (cls) e.className = cls;
    if (parent) parent.appendChild(e);
    return e;
  };
  const place = (e, left, top, width, height) => {
    e.style.left = px(left); e.style.top = px(top);
    e.style.width = px(width); e.style.height = px(height);
  };
  const font = (e, pointSize, italic) => {
    e.style.fontSize = px(fontPx(pointSize));
    if (italic) e.style.fontStyle = 'italic';
  };

  // One event at a time, as a desktop window takes them; a click while the
  // game is busy (a box is open) goes nowhere.
  function send(call) {
    if (busy || ended || !Module.calledRun) return;
    closeMenus();
    busy = true;
    Promise.resolve(call()).finally(() => { busy = false; });
  }
  const click = (ctl, index) =>
    send(() => Module.ccall('vx_click', null, ['number', 'number'], [ctl, index], {async: true}));
  const menuClick = name =>
    send(() => Module.ccall('vx_menu_click', null, ['string'], [name], {async: true}));

  // A tap is a click: pointer events cover mouse, pen and touch alike.
  function clickable(e, handler) {
    e.addEventListener('click', ev => { if (ev.button === 0) handler(); });
  }

  function closeMenus() {
    for (const m of document.querySelectorAll('.menu.open')) m.classList.remove('open');
  }

  // The whole window scales down to fit a smaller viewport.
  function fit() {
    const win = document.getElementById('window');
    if (!win) return;
    const w = win.offsetWidth, h = win.offsetHeight;
    const scale = Math.min(1, window.innerWidth / w, window.innerHeight / h);
    win.style.transform = scale < 1 ? `scale(${scale})` : '';
    document.getElementById('stage').style.height = px(Math.ceil(h * scale));
    document.getElementById('stage').style.width = px(Math.ceil(w * scale));
  }

  // --- the window ----------------------------------------------------------
  function window_(width, height, ground, buttonGround, caption) {
    document.title = caption;
    const win = document.getElementById('window');
    win.textContent = '';
    menubar = el('div', 'menubar', win);
    client = el('div', 'client', win);
    client.style.width = px(width); client.style.height = px(height);
    client.style.background = rgb(ground);
    document.documentElement.style.setProperty('--button-ground', rgb(buttonGround));
    document.addEventListener('click', ev => { if (!ev.target.closest('.menu')) closeMenus(); });
    window.addEventListener('resize', fit);
    fit();
  }

  function menu(name, caption) {
    const m = el('div', 'menu', menubar);
    m.dataset.name = name;
    const title = el('div', 'menu-title', m);
    title.textContent = caption;
    el('div', 'menu-items', m);
    title.addEventListener('click', () => {
      const open = m.classList.contains('open');
      closeMenus();
      if (!open && !busy && !ended) m.classList.add('open');
    });
    title.addEventListener('mouseenter', () => {
      if (document.querySelector('.menu.open') && !m.classList.contains('open')) {
        closeMenus(); m.classList.add('open');
      }
    });
    currentMenu = m;
  }

  // keys: the item's shortcuts in the portable form ("Ctrl+Shift+Z"), the
  // first shown beside its caption.
  const shortcuts = new Map();  // "Ctrl+Z" -> item name
  function menuItem(name, caption, keys = [], checkable = false) {
    const items = currentMenu.querySelector('.menu-items');
    if (caption === null) { el('div', 'menu-separator', items).dataset.name = name; return; }
    const item = el('div', 'menu-item', items);
    item.dataset.name = name;
    item.setAttribute('role', checkable ? 'menuitemcheckbox' : 'menuitem');
    if (checkable) item.setAttribute('aria-checked', 'false');
    el('span', 'menu-check', item);
    el('span', 'menu-caption', item).textContent = caption;
    el('span', 'menu-key', item).textContent = keys[0] || '';
    for (const k of keys) shortcuts.set(k, name);
    const own = pageItems[name];
    item.addEventListener('click', ev => {
      ev.stopPropagation(); closeMenus();
      if (own) send(own); else menuClick(name);
    });
  }
  function menuCheck(name, checked) {
    const item = document.querySelector(`.menu-item[data-name="${name}"]`);
    if (item) item.setAttribute('aria-checked', checked ? 'true' : 'false');
  }

  // --- a text too big for its box ----------------------------------------
  // The game's ideographs fill more of their line than the design's font,
  // and some boxes are lower than the line: a text whose ink does not fit is
  // made smaller by one factor about the middle of its ink, a pixel short of
  // the box (two in a box that shows), then moved the fewest whole pixels
  // that put its ink inside, as the desktop draws it.
  let fontIn = false;
  const fitted = new Set();  // the text elements that carry a text
  const measure = document.createElement('canvas').getContext('2d');

  // How far to move ink spanning [low, high) into [boxLow, boxHigh).
  function shift(low, high, boxLow, boxHigh, margin) {
    const room = (boxHigh - boxLow) - (high - low);
    if (room < 0) return boxLow + Math.trunc(room / 2) - low;
    const keep = Math.min(margin, Math.floor(room / 2));
    if (low < boxLow + keep) return boxLow + keep - low;
    if (high > boxHigh - keep) return boxHigh - keep - high;
    return 0;
  }

  // The bounds of a line's outlines about its start on the baseline, as the
  // desktop takes them from the glyphs: the canvas's own figures are whole
  // pixels, so the line is drawn eight times larger and its ink read back.
  const outlines = new Map();
  const scratch = document.createElement('canvas').getContext('2d', {willReadFrequently: true});
  function outlineBounds(line, style, size, m) {
    const id = `${style.fontStyle}/${style.fontWeight}/${size}/${line}`;
    if (outlines.has(id)) return outlines.get(id);
    const S = 8, pad = Math.ceil(size / 2);
    const w = Math.ceil(m.actualBoundingBoxLeft + m.actualBoundingBoxRight + 2 * pad) * S;
    const h = Math.ceil(m.actualBoundingBoxAscent + m.actualBoundingBoxDescent + 2 * pad) * S;
    const ox = (m.actualBoundingBoxLeft + pad) * S, oy = (m.actualBoundingBoxAscent + pad) * S;
    scratch.canvas.width = w; scratch.canvas.height = h;
    scratch.font = `${style.fontStyle} ${style.fontWeight} ${size * S}px ${style.fontFamily}`;
    scratch.fillStyle = '#000';
    scratch.fillText(line, ox, oy);
    const alpha = scratch.getImageData(0, 0, w, h).data;
    let x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x)
        if (alpha[4 * (y * w + x) + 3] > 127) {
          x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
        }
    const ink = x1 < 0 ? {left: 0, right: 0, top: 0, bottom: 0}
                       : {left: (x0 - ox) / S, right: (x1 + 1 - ox) / S, top: (y0 - oy) / S, bottom: (y1 + 1 - oy) / S};
    outlines.set(id, ink);
    return ink;
  }

  function fitText(span) {
    span.style.transform = '';
    const box = span.parentElement;
    if (!fontIn || !box || !span.textContent) return;
    const style = getComputedStyle(span);
    measure.font = `${style.fontStyle} ${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    const size = parseFloat(style.fontSize), lineHeight = parseFloat(style.lineHeight);
    const width = box.clientWidth, height = box.clientHeight;
    if (box.hidden || width <= 0 || height <= 0) return;  // fitted when shown
    const lines = span.textContent.split('\n');
    let left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    lines.forEach((line, k) => {
      const m = measure.measureText(line);
      if (!m.width && !line.trim()) return;
      // Where CSS sets the line: its baseline amid the line's height, the
      // line aligned in the box.
      const baseline = k * lineHeight + (lineHeight - (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent)) / 2 +
                       m.fontBoundingBoxAscent;
      const x = style.textAlign === 'center' ? (width - m.width) / 2 : 0;
      const ink = outlineBounds(line, style, size, m);
      left = Math.min(left, x + ink.left);
      right = Math.max(right, x + ink.right);
      top = Math.min(top, baseline + ink.top);
      bottom = Math.max(bottom, baseline + ink.bottom);
    });
    if (right <= left || bottom <= top || !size) return;
    const keep = box.classList.contains('button-label') ? 2 : 1;
    const fit = Math.min(1, (width - keep) / (right - left), (height - keep) / (bottom - top));
    if (fit >= 1) return;
    const cx = (left + right) / 2, cy = (top + bottom) / 2;
    const ink = [cx - (cx - left) * fit, cy - (cy - top) * fit, cx + (right - cx) * fit, cy + (bottom - cy) * fit];
    const margin = 1;
    const dx = shift(Math.floor(ink[0]), Math.ceil(ink[2]), 0, width, margin);
    const dy = shift(Math.floor(ink[1]), Math.ceil(ink[3]), 0, height, margin);
    span.style.transformOrigin = `${cx}px ${cy}px`;
    span.style.transform = `translate(${dx}px, ${dy}px) scale(${fit})`;
  }
  function setTextOf(e, text) {
    const span = e.firstChild;
    span.textContent = text;
    fitText(span);
  }
  function textElement(e, text) {
    el('span', 'text', e);
    fitted.add(e.firstChild);
    setTextOf(e, text);
  }

  function label(ctl, index, left, top, width, height, text, pointSize, italic, color, button, centred, shown) {
    const e = el('div', 'label' + (button ? ' button-label' : '') + (centred ? ' centred' : ''), client);
    place(e, left, top, width, height);
    font(e, pointSize, italic);
    e.style.color = rgb(color);
    textElement(e, text);
    e.hidden = !shown;
    e.dataset.ctl = ctl; e.dataset.index = index;
    controls.set(key(ctl, index), e);
    clickable(e, () => click(ctl, index));
  }

  // What a screen reader says for a control (play/AccessibleText).
  function name(ctl, index, text) {
    const e = controls.get(key(ctl, index));
    if (!e) return;
    if (!e.hasAttribute('role')) {
      const clickable = ctl === CTL_IMAGE1 || ctl === CTL_LETTER || e.classList.contains('button-label');
      e.setAttribute('role', clickable ? 'button' : ctl === CTL_IMAGE3 ? 'img' : 'note');
    }
    if (text) e.setAttribute('aria-label', text); else e.removeAttribute('aria-label');
  }

  function picture(ctl, index, left, top, width, height, framed, shown, url) {
    const e = el('div', 'picture' + (framed ? ' framed' : ''), client);
    place(e, left, top, width, height);
    e.hidden = !shown;
    e.dataset.ctl = ctl; e.dataset.index = index;
    setPictureOf(e, url);
    controls.set(key(ctl, index), e);
    clickable(e, () => click(ctl, index));
  }

  function setPictureOf(e, url) {
    e.style.backgroundImage = url ? `url("${url}")` : 'none';
    e.dataset.picture = url;
  }

  function button(ctl, left, top, width, height, text, pointSize) {
    const e = el('button', 'push', client);
    e.type = 'button';
    place(e, left, top, width, height);
    font(e, pointSize, false);
    e.textContent = text;
    e.hidden = true;
    e.dataset.ctl = ctl; e.dataset.index = 0;
    controls.set(key(ctl, 0), e);
    clickable(e, () => click(ctl, 0));
  }

  function setText(ctl, index, text) {
    const e = controls.get(key(ctl, index));
    if (e) setTextOf(e, text);
  }
  function setVisible(ctl, index, visible) {
    const e = controls.get(key(ctl, index));
    if (!e) return;
    e.hidden = !visible;
    if (visible && e.firstChild && fitted.has(e.firstChild)) fitText(e.firstChild);
  }
  function setPicture(ctl, index, url) {
    const e = controls.get(key(ctl, index));
    if (e) setPictureOf(e, url);
  }

  // --- the marks over the board ---------------------------------------------
  // As the desktop's SelectionFrame draws them, in two pure tones with no
  // smoothing: the selection's frame, a ring on each landing cell, the
  // hint's disc and the keyboard cursor. Sizes are of a 64-pixel cell.
  const MARK = {selected: 1, landing: 2, hint: 4, cursor: 8, framed: 16};
  const DRAWN = MARK.hint | MARK.cursor | MARK.framed;
  const DARK = [0, 0, 0], LIGHT = [255, 255, 255];
  const FRAME_WIDTH = 5, CURSOR_INSET = 8, CURSOR_WIDTH = 3;
  const cellMarksOf = new Array(16).fill(0);
  let glass = null;

  // The tone of pixel (x, y) of a cell `size` device pixels wide, or null.
  function markTone(marks, x, y, size) {
    const u = size / 64, c = size / 2;
    const px = x + 0.5, py = y + 0.5;
    // A band: inside the rectangle inset by `inset`, outside the one inset further.
    const band = (inset, width) => {
      const inner = inset + width;
      const inRect = i => px >= i && px < size - i && py >= i && py < size - i;
      return inRect(inset * u) && !inRect(inner * u);
    };
    const r = Math.hypot(px - c, py - c);
    const ring = (radius, width) => Math.abs(r - radius * u) <= width * u / 2;
    let tone = null;
    if ((marks & MARK.framed) && (marks & MARK.selected)) {
      if (band(1, FRAME_WIDTH)) tone = DARK;
      if (band(1 + FRAME_WIDTH, 1)) tone = LIGHT;
    }
    if ((marks & MARK.framed) && (marks & MARK.landing)) {
      if (ring(11, 2)) tone = LIGHT;
      if (ring(8, 4)) tone = DARK;
    }
    if (marks & MARK.hint) {
      if (r <= 12 * u) tone = DARK;
      if (ring(12, 2)) tone = LIGHT;
      const arm = 5 * u + 1.5 * u, half = 1.5 * u;
      if ((Math.abs(py - c) <= half && Math.abs(px - c) <= arm) ||
          (Math.abs(px - c) <= half && Math.abs(py - c) <= arm)) tone = LIGHT;
    }
    if (marks & MARK.cursor) {
      if (band(CURSOR_INSET, 1)) tone = LIGHT;
      if (band(CURSOR_INSET + 1, CURSOR_WIDTH)) tone = DARK;
      if (band(CURSOR_INSET + 1 + CURSOR_WIDTH, 1)) tone = LIGHT;
    }
    return tone;
  }

  function drawMarks() {
    const first = controls.get(key(CTL_IMAGE1, 0));
    if (!first) return;
    if (!glass) {
      glass = el('canvas', 'marks', client);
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
  function cellMarks(cell, marks) {
    cellMarksOf[cell] = marks;
    const e = controls.get(key(CTL_IMAGE1, cell));
    if (e) e.dataset.marks = marks;
    if (!marksDue) { marksDue = true; queueMicrotask(() => { marksDue = false; drawMarks(); }); }
  }

  // --- the hint's search, in a worker ----------------------------------------
  // Loaded on the first hint, so that the solver is no part of the first
  // load; the page shows a busy cursor while the game waits for it.
  let hintWorker = null, hintId = 0;
  const hintWaiting = new Map();
  function hint(readable, board, lastLanding, jumpsLeft) {
    if (!hintWorker) {
      hintWorker = new Worker('hint-worker.js');
      hintWorker.onmessage = ({data}) => {
        const done = hintWaiting.get(data.id);
        hintWaiting.delete(data.id);
        if (done) done(data.found);
      };
      hintWorker.onerror = () => {
        for (const done of hintWaiting.values()) done(-2);
        hintWaiting.clear();
      };
    }
    document.body.classList.add('searching');
    return new Promise(resolve => {
      const id = ++hintId;
      hintWaiting.set(id, found => { document.body.classList.remove('searching'); resolve(found); });
      hintWorker.postMessage({id, readable, board, lastLanding, jumpsLeft});
    });
  }

  // --- keys ----------------------------------------------------------------
  // The keys a desktop game takes; each does what a click does. The menu
  // items' shortcuts come from the design with the items.
  function keyName(ev) {
    let k = ev.key;
    if (k.length === 1) k = k === ' ' ? 'Space' : k.toUpperCase();
    return (ev.ctrlKey || ev.metaKey ? 'Ctrl+' : '') + (ev.altKey ? 'Alt+' : '') + (ev.shiftKey ? 'Shift+' : '') + k;
  }
  const cursorKeys = {ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1]};
  const gameKey = (kind, dx = 0, dy = 0) =>
    send(() => Module.ccall('vx_key', null, ['number', 'number', 'number'], [kind, dx, dy], {async: true}));

  // The menu bar by keys: F10 opens the first menu, the arrows go along the
  // bar and down the items, Enter takes one, Escape closes.
  function menuKeys(ev) {
    const open = document.querySelector('.menu.open');
    if (!open) return false;
    const menus = [...document.querySelectorAll('.menu')];
    const items = [...open.querySelectorAll('.menu-item')];
    const active = open.querySelector('.menu-item.active');
    const at = items.indexOf(active);
    const openMenu = m => {
      closeMenus();
      m.classList.add('open');
      const first = m.querySelector('.menu-item');
      if (first) first.classList.add('active');
    };
    const activate = i => {
      if (active) active.classList.remove('active');
      items[(i + items.length) % items.length].classList.add('active');
    };
    switch (ev.key) {
      case 'Escape': case 'F10': closeMenus(); break;
      case 'ArrowDown': activate(at + 1); break;
      case 'ArrowUp': activate(at < 0 ? -1 : at - 1); break;
      case 'ArrowRight': openMenu(menus[(menus.indexOf(open) + 1) % menus.length]); break;
      case 'ArrowLeft': openMenu(menus[(menus.indexOf(open) + menus.length - 1) % menus.length]); break;
      case 'Enter': case ' ': if (active) active.click(); break;
      default: return false;
    }
    return true;
  }

  function keydown(ev) {
    // A box takes its own keys, also the one that closes it.
    if (ended || ev.defaultPrevented || document.querySelector('.modal')) return;
    if (menuKeys(ev)) { ev.preventDefault(); return; }
    const name = keyName(ev);
    if (name === 'F10') {
      ev.preventDefault();
      if (busy) return;
      const first = document.querySelector('.menu');
      closeMenus();
      first.classList.add('open');
      const item = first.querySelector('.menu-item');
      if (item) item.classList.add('active');
      return;
    }
    if (shortcuts.has(name)) {
      ev.preventDefault();
      const item = shortcuts.get(name);
      const own = pageItems[item];
      if (own) send(own); else menuClick(item);
      return;
    }
    if (ev.ctrlKey || ev.metaKey || ev.altKey) return;
    if (!ev.shiftKey && /^[A-P]$/.test(name)) {
      ev.preventDefault();
      click(CTL_IMAGE1, name.charCodeAt(0) - 65);
    } else if (cursorKeys[name]) {
      ev.preventDefault();
      gameKey(0, ...cursorKeys[name]);
    } else if (name === 'Space' || name === 'Enter') {
      ev.preventDefault();
      gameKey(1);
    } else if (name === 'PageUp' || name === 'PageDown') {
      ev.preventDefault();
      gameKey(2, name === 'PageUp' ? -1 : 1);
    }
  }
  document.addEventListener('keydown', keydown);

  // --- boxes and dialogs -------------------------------------------------
  // A modal layer over the window; resolves when the player closes it.
  let dialogBox = null, dialogBody = null, okButton = null, entry = null, options = [];

  function shell(caption, closable) {
    const layer = el('div', 'modal', document.getElementById('window'));
    const box = el('div', 'box', layer);
    const bar = el('div', 'caption', box);
    el('span', '', bar).textContent = caption;
    const close = el('button', 'close', bar);
    close.type = 'button'; close.textContent = '×'; close.title = '閉じる';
    close.hidden = !closable;
    return {layer, box, close};
  }

  function message(caption, text) {
    return new Promise(resolve => {
      const {layer, box, close} = shell(caption, true);
      const body = el('div', 'message', box);
      body.textContent = text.replace(/\r\n/g, '\n');
      const row = el('div', 'buttons', box);
      const ok = el('button', 'push', row);
      ok.type = 'button'; ok.textContent = 'OK';
      const done = () => { layer.remove(); document.removeEventListener('keydown', keys, true); resolve(); };
      const keys = ev => {
        if (ev.key === 'Enter' || ev.key === 'Escape' || ev.key === ' ') { ev.preventDefault(); ev.stopPropagation(); done(); }
      };
      ok.addEventListener('click', done);
      close.addEventListener('click', done);
      document.addEventListener('keydown', keys, true);
      ok.focus();
    });
  }

  function dialog(caption, width, height, ground, hasGround) {
    const s = shell(caption, true);
    dialogBox = s;
    dialogBody = el('div', 'dialog', s.box);
    dialogBody.style.width = px(width); dialogBody.style.height = px(height);
    if (hasGround) dialogBody.style.background = rgb(ground);
    entry = null; options = []; okButton = null;
  }
  function dialogLabel(name, left, top, width, height, text, pointSize, centred, ground) {
    const e = el('div', 'label' + (centred ? ' centred' : ''), dialogBody);
    e.dataset.name = name;
    place(e, left, top, width, height);
    font(e, pointSize, false);
    if (ground >= 0) e.style.background = rgb(ground);
    textElement(e, text);
  }
  function dialogPicture(name, left, top, width, height, url) {
    const e = el('div', 'picture', dialogBody);
    e.dataset.name = name;
    place(e, left, top, width, height);
    setPictureOf(e, url);
  }
  function dialogTextBox(name, left, top, width, height, text, pointSize, ground) {
    const e = el('div', 'text-box', dialogBody);
    e.dataset.name = name;
    place(e, left, top, width, height);
    font(e, pointSize, false);
    e.style.background = rgb(ground);
    e.textContent = text;
  }
  function dialogEntry(name, left, top, width, height, pointSize) {
    entry = el('input', 'entry', dialogBody);
    entry.type = 'text'; entry.name = name; entry.autocomplete = 'off';
    place(entry, left, top, width, height);
    font(entry, pointSize, false);
  }
  let group = null;
  function dialogGroup(left, top, width, height, caption, pointSize, italic) {
    group = el('fieldset', 'group', dialogBody);
    place(group, left, top, width, height);
    font(group, pointSize, italic);
    el('legend', '', group).textContent = caption;
  }
  function dialogOption(k, left, top, width, height, text, pointSize, italic, checked) {
    const lab = el('label', 'option', group || dialogBody);
    place(lab, left, top, width, height);
    font(lab, pointSize, italic);
    const input = el('input', '', lab);
    input.type = 'radio'; input.name = 'set'; input.checked = !!checked;
    el('span', '', lab).textContent = text;
    options[k] = input;
  }
  function dialogOk(left, top, width, height, text, pointSize) {
    okButton = el('button', 'push', dialogBody);
    okButton.type = 'button';
    place(okButton, left, top, width, height);
    font(okButton, pointSize, false);
    okButton.textContent = text;
  }
  // The pictures inside a group stand in its box, as on the desktop.
  function dialogRun() {
    if (group) for (const p of dialogBody.querySelectorAll(':scope > .picture')) group.appendChild(p);
    return new Promise(resolve => {
      const {layer, close} = dialogBox;
      const done = result => {
        layer.remove(); group = null;
        document.removeEventListener('keydown', keys, true);
        resolve(result);
      };
      const keys = ev => {
        if (ev.key === 'Enter') { ev.preventDefault(); ev.stopPropagation(); done(1); }
        if (ev.key === 'Escape') { ev.preventDefault(); ev.stopPropagation(); done(0); }
      };
      okButton.addEventListener('click', () => done(1));
      close.addEventListener('click', () => done(0));
      document.addEventListener('keydown', keys, true);
      (entry || okButton).focus();
    });
  }
  const dialogEntryText = () => (entry ? entry.value : '');
  const dialogOptionChosen = () => Math.max(0, options.findIndex(o => o && o.checked));

  // --- sound, end --------------------------------------------------------
  let audio = null;
  function beep() {
    try {
      audio = audio || new (window.AudioContext || window.webkitAudioContext)();
      const tone = audio.createOscillator(), gain = audio.createGain();
      tone.frequency.value = 880;
      gain.gain.setValueAtTime(0.15, audio.currentTime);
      gain.gain.exponentialRampToValueAtTime(0.001, audio.currentTime + 0.15);
      tone.connect(gain).connect(audio.destination);
      tone.start(); tone.stop(audio.currentTime + 0.15);
    } catch (e) { /* no sound: the game goes on */ }
  }

  // The game has ended. After an error the stored set may be what the game
  // cannot read, and every visit would end the same way: the player may
  // save the files to mend them, or start again from the shipped library.
  function end(report) {
    ended = true;
    const win = document.getElementById('window');
    win.textContent = '';
    const note = el('div', 'ended', win);
    el('p', '', note).textContent = report ? 'VELTRIX はエラーで終了しました。' : 'VELTRIX を終了しました。';
    if (report) {
      el('p', 'report', note).textContent = report.replace(/\r\n/g, '\n');
      const save = el('button', 'push', note);
      save.type = 'button'; save.textContent = '記録をファイルに保存';
      save.addEventListener('click', () => exportRecords());
      const reset = el('button', 'push', note);
      reset.type = 'button'; reset.textContent = '保存された記録を消して始め直す';
      reset.addEventListener('click', async () => {
        if (db) await new Promise(done => {
          const tx = db.transaction('records', 'readwrite');
          tx.objectStore('records').delete('files');
          tx.oncomplete = tx.onabort = done;
        });
        location.reload();
      });
    }
    const again = el('a', '', note);
    again.href = location.pathname; again.textContent = 'もう一度遊ぶ';
    fit();
  }

  // --- records: the three files as one IndexedDB record ----------------------
  // The game reads and writes its files in Emscripten's file system in
  // memory; here the set goes to IndexedDB and back as a single record, so
  // a save lands whole or not at all. (IDBFS keeps one record a file and,
  // when one put fails, lets the others of its transaction commit.)
  let fs = null, dir = null, unlockLock = null;
  const recordFiles = ['MENsample.txt', 'BESTsample.txt', 'DATAsample.txt'];
  const reason = err => String((err && (err.name || err.message)) || err || 'IndexedDB');
  let db = null;
  // A file of the set: a .txt of no folder (a save's own working files are
  // not: "MENsample.txt.new-…", ".veltrix-save-…").
  const plainName = name => /^[A-Za-z0-9_+-][A-Za-z0-9._+-]*\.txt$/.test(name);

  function openDb() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('veltrix', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('records');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
      request.onblocked = () => reject(new Error('blocked'));
    });
  }
  // The stored set into the file system; files of no stored set stay.
  function readSet() {
    return new Promise((resolve, reject) => {
      const tx = db.transaction('records', 'readonly');
      const request = tx.objectStore('records').get('files');
      request.onsuccess = () => {
        const set = request.result;
        if (set) for (const name of Object.keys(set)) if (plainName(name)) fs.writeFile(dir + '/' + name, set[name]);
        resolve();
      };
      tx.onabort = () => reject(tx.error);
    });
  }

  async function storageOpen(path, FS) {
    fs = FS; dir = path.replace(/\/$/, '');
    FS.mkdir(dir);
    try {
      if (!window.indexedDB) throw new Error('IndexedDB がありません');
      db = await openDb();
      await readSet();
      return null;
    } catch (err) {
      db = null;
      return reason(err);
    }
  }
  async function storageReread() {
    if (db) await readSet().catch(() => {});
  }
  // The files as they are now, in one transaction: the three, which shipped
  // library they came from, and those an upgrade kept.
  function storagePersist() {
    if (!db) return Promise.resolve('IndexedDB');
    return new Promise(resolve => {
      try {
        const set = {};
        for (const name of recordFiles) set[name] = fs.readFile(dir + '/' + name);
        for (const name of fs.readdir(dir))
          if (plainName(name) && fs.isFile(fs.stat(dir + '/' + name).mode)) set[name] = fs.readFile(dir + '/' + name);
        const tx = db.transaction('records', 'readwrite');
        tx.objectStore('records').put(set, 'files');
        tx.oncomplete = () => resolve(null);
        tx.onabort = () => resolve(reason(tx.error));
      } catch (err) {
        resolve(reason(err));
      }
    });
  }
  // One lock for every tab of the game, around each save's read and write.
  async function lock() {
    if (!navigator.locks) return;
    await new Promise(granted => {
      navigator.locks.request('veltrix-records', () => {
        granted();
        return new Promise(release => { unlockLock = release; });
      });
    });
  }
  function unlock() {
    if (unlockLock) { unlockLock(); unlockLock = null; }
  }

  // --- moving records: the three files to and from the player's computer -----

  // Each file downloads byte for byte as stored, CR LF and all.
  async function exportRecords() {
    for (const name of recordFiles) {
      const bytes = Module.FS.readFile(dir + '/' + name);
      const a = document.createElement('a');
      a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }
  }

  // One picker, the three files chosen together; the game reads them.
  function importRecords() {
    return new Promise(resolve => {
      const picker = document.getElementById('import');
      picker.value = '';
      const chosen = async () => {
        picker.removeEventListener('change', chosen);
        window.removeEventListener('focus', cancelled);
        const files = new Map([...picker.files].map(f => [f.name, f]));
        if (!recordFiles.every(n => files.has(n))) {
          if (files.size) await message('VELTRIX', recordFiles.join('、') + ' の３つを一緒に選んで下さい。');
          resolve();
          return;
        }
        const FS = Module.FS;
        try { FS.mkdir('/import'); } catch { /* there already */ }
        for (const name of recordFiles)
          FS.writeFile('/import/' + name, new Uint8Array(await files.get(name).arrayBuffer()));
        const done = await Module.ccall('vx_import', 'number', [], [], {async: true});
        for (const name of recordFiles) FS.unlink('/import/' + name);
        if (done) location.reload(); else resolve();
      };
      // A closed picker sends no change: the window's focus comes back.
      const cancelled = () => setTimeout(() => { if (!picker.files.length) chosen(); }, 500);
      picker.addEventListener('change', chosen);
      window.addEventListener('focus', cancelled);
      picker.click();
    });
  }
  const pageItems = {'メニュー記録保存': exportRecords, 'メニュー記録読込': importRecords};

  // The board counts as drawn once the game's font is in.
  function ready() {
    fit();
    document.fonts.load('bold 16px "Veltrix Gothic"').then(() => document.fonts.ready).finally(() => {
      fontIn = true;
      for (const span of fitted) if (span.isConnected) fitText(span); else fitted.delete(span);
      document.body.classList.add('ready');
    });
  }

  return {window: window_, menu, menuItem, menuCheck, label, picture, button, setText, setVisible, setPicture,
          cellMarks, name, hint,
          message, dialog, dialogLabel, dialogPicture, dialogTextBox, dialogEntry, dialogGroup,
          dialogOption, dialogOk, dialogRun, dialogEntryText, dialogOptionChosen, beep, end,
          storageOpen, storageReread, storagePersist, lock, unlock, ready,
          get busy() { return busy; }};
})();

var Module = {
  print: () => {},
  printErr: text => console.warn(text),
};

if (typeof WebAssembly !== 'object') {
  document.getElementById('nowasm').hidden = false;
} else {
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  const script = document.createElement('script');
  script.src = 'veltrix.js';
  document.body.appendChild(script);
}
