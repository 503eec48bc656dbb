// SPDX-License-Identifier: MIT
// The menu bar and the keys: the menus as the game builds them, their
// shortcuts, the menu bar by keys and the board's keys of the contract.
// Each key does what a click does.
import {BOARD_KEYS, KEY_ACTIONS} from './contract.js';
import {closeMenus, el} from './dom.js';
import {gameKey, hasEnded, isBusy, menuClick, send} from './game.js';
import {notePaste} from './boxes.js';
import {menuBar} from './window.js';

// The menu items the page answers itself: its records to and from files
// (transfer.js, loaded on first use).
const transfer = () => import('./transfer.js');
const pageItems = {
  'メニュー記録保存': () => transfer().then(t => t.exportRecords()),
  'メニュー記録読込': () => transfer().then(t => t.importRecords()),
};

let currentMenu = null;

export function menu(name, caption) {
  const m = el('div', 'menu', menuBar());
  m.dataset.name = name;
  const title = el('div', 'menu-title', m);
  title.textContent = caption;
  el('div', 'menu-items', m);
  title.addEventListener('click', () => {
    const open = m.classList.contains('open');
    closeMenus();
    if (!open && !isBusy() && !hasEnded()) m.classList.add('open');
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
export function menuItem(name, caption, keys = [], checkable = false) {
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
export function menuCheck(name, checked) {
  const item = document.querySelector(`.menu-item[data-name="${name}"]`);
  if (item) item.setAttribute('aria-checked', checked ? 'true' : 'false');
}

// --- keys ----------------------------------------------------------------
// A key by its name in the portable form of the contract and the menus'
// shortcuts ("Ctrl+Shift+Z", "PgUp", "Return"; "Enter" is the keypad's).
const portable = {ArrowLeft: 'Left', ArrowRight: 'Right', ArrowUp: 'Up', ArrowDown: 'Down',
                  PageUp: 'PgUp', PageDown: 'PgDown', Escape: 'Esc', Delete: 'Del', Insert: 'Ins'};
function keyName(ev) {
  let k = ev.key;
  if (k.length === 1) k = k === ' ' ? 'Space' : k.toUpperCase();
  else if (k === 'Enter') k = ev.code === 'NumpadEnter' ? 'Enter' : 'Return';
  else k = portable[k] || k;
  return (ev.ctrlKey || ev.metaKey ? 'Ctrl+' : '') + (ev.altKey ? 'Alt+' : '') + (ev.shiftKey ? 'Shift+' : '') + k;
}
const boardKeys = new Map(BOARD_KEYS.map(b => [b.key, b]));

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

export function keydown(ev) {
  // A box takes its own keys, also the one that closes it.
  if (hasEnded() || ev.defaultPrevented || document.querySelector('.modal')) return;
  if (menuKeys(ev)) { ev.preventDefault(); return; }
  const name = keyName(ev);
  if (name === 'F10') {
    ev.preventDefault();
    if (isBusy()) return;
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
  const board = boardKeys.get(name);
  // The key to paste reaches the game with what it pastes (paste below);
  // where the browser makes no paste of it, the game reads the clipboard.
  if (board && board.action === 'pasteCode') {
    pasteFallback = setTimeout(() => gameKey(KEY_ACTIONS.pasteCode), 0);
    return;
  }
  if (board) {
    ev.preventDefault();
    gameKey(KEY_ACTIONS[board.action], board.cell);
  }
}

// Ctrl+V: what the player pastes, for the editor's 貼り付け.
let pasteFallback = null;
export function paste(ev) {
  clearTimeout(pasteFallback);
  if (hasEnded() || document.querySelector('.modal')) return;
  ev.preventDefault();
  notePaste(ev.clipboardData ? ev.clipboardData.getData('text/plain') : '');
  gameKey(KEY_ACTIONS.pasteCode);
}
