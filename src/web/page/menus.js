// SPDX-License-Identifier: MIT
// The menu bar and the keys: the menus as the game builds them, their
// shortcuts, the menu bar by keys and the board's keys of the contract.
// Each key does what a click does.
import {boardTakesKeys, focusBoard} from './access.js';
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

let currentMenu = null, menuCount = 0;

export function menu(name, caption) {
  const m = el('div', 'menu', menuBar());
  m.dataset.name = name;
  m.setAttribute('role', 'none');  // the bar holds the titles, each with its menu
  const title = el('div', 'menu-title', m);
  title.textContent = caption;
  title.id = 'menu-' + ++menuCount;
  title.setAttribute('role', 'menuitem');
  title.setAttribute('aria-haspopup', 'menu');
  title.setAttribute('aria-expanded', 'false');
  title.tabIndex = -1;
  const items = el('div', 'menu-items', m);
  items.setAttribute('role', 'menu');
  items.setAttribute('aria-labelledby', title.id);
  title.addEventListener('click', () => {
    const open = m.classList.contains('open');
    enterMenus();
    if (!open && !isBusy() && !hasEnded()) openMenu(m, null);
    else leaveMenus();
  });
  title.addEventListener('mouseenter', () => {
    if (document.querySelector('.menu.open') && !m.classList.contains('open')) openMenu(m, null);
  });
  currentMenu = m;
}

// keys: the item's shortcuts in the portable form ("Ctrl+Shift+Z"), the
// first shown beside its caption.
const shortcuts = new Map();  // "Ctrl+Z" -> item name
export function menuItem(name, caption, keys = [], checkable = false) {
  const items = currentMenu.querySelector('.menu-items');
  if (caption === null) {
    const line = el('div', 'menu-separator', items);
    line.dataset.name = name;
    line.setAttribute('role', 'separator');
    return;
  }
  const item = el('div', 'menu-item', items);
  item.dataset.name = name;
  item.tabIndex = -1;
  item.setAttribute('role', checkable ? 'menuitemcheckbox' : 'menuitem');
  if (checkable) item.setAttribute('aria-checked', 'false');
  el('span', 'menu-check', item);
  el('span', 'menu-caption', item).textContent = caption;
  el('span', 'menu-key', item).textContent = keys[0] || '';
  for (const k of keys) shortcuts.set(k, name);
  const own = pageItems[name];
  item.addEventListener('click', ev => {
    ev.stopPropagation(); leaveMenus();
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
const onBoard = new Set(['Image1', 'Label7']);

// The menu bar by keys, as on the desktop: F10 lights the first menu's
// title, the arrows go along the bar, Down (or Return) opens a menu and
// goes down its items, each taking the focus as it is lit; Return takes
// one, Escape closes the menu and then leaves the bar, and the focus goes
// back where it was. Any other key does nothing while the bar has them.
let returnTo = null;
const inBar = () => !!menuBar() && menuBar().contains(document.activeElement);
function enterMenus() {
  if (!inBar()) returnTo = document.activeElement;
}
export function leaveMenus() {
  const was = inBar();
  closeMenus();
  const back = returnTo;
  returnTo = null;
  if (!was) return;
  if (back && back !== document.body && back.isConnected && back.getClientRects().length) back.focus();
  else focusBoard();
}
function light(m) {
  closeMenus();
  m.querySelector('.menu-title').focus();
}
// Opens menu m with its item `at` ('first', 'last', null for none) lit.
function openMenu(m, at = 'first') {
  closeMenus();
  m.classList.add('open');
  m.querySelector('.menu-title').setAttribute('aria-expanded', 'true');
  const items = m.querySelectorAll('.menu-item');
  if (at && items.length) lightItem(items[at === 'last' ? items.length - 1 : 0]);
}
function lightItem(item) {
  for (const other of document.querySelectorAll('.menu-item.active')) other.classList.remove('active');
  item.classList.add('active');
  item.focus();
}

function menuKeys(ev) {
  const open = document.querySelector('.menu.open');
  if (!open && !inBar()) return false;
  const menus = [...document.querySelectorAll('.menu')];
  const current = open || document.activeElement.closest('.menu');
  const next = step => menus[(menus.indexOf(current) + step + menus.length) % menus.length];
  if (!open) {  // a title lit
    switch (ev.key) {
      case 'ArrowLeft': light(next(-1)); break;
      case 'ArrowRight': light(next(1)); break;
      case 'ArrowDown': case 'Enter': case ' ': openMenu(current); break;
      case 'ArrowUp': openMenu(current, 'last'); break;
      case 'Escape': case 'F10': case 'Tab': leaveMenus(); break;
      default: break;
    }
    return true;
  }
  const items = [...open.querySelectorAll('.menu-item')];
  const active = open.querySelector('.menu-item.active');
  const at = items.indexOf(active);
  switch (ev.key) {
    case 'ArrowDown': lightItem(items[(at + 1) % items.length]); break;
    case 'ArrowUp': lightItem(items[(at <= 0 ? items.length : at) - 1]); break;
    case 'ArrowRight': openMenu(next(1)); break;
    case 'ArrowLeft': openMenu(next(-1)); break;
    case 'Enter': case ' ': if (active) active.click(); break;
    // A menu the mouse opened closes; one opened by keys leaves its title lit.
    case 'Escape': if (inBar()) light(open); else closeMenus(); break;
    case 'F10': case 'Tab': leaveMenus(); break;
    default: break;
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
    enterMenus();
    light(document.querySelector('.menu'));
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
  // The board's own keys (its cells, cursor and 難易度) act on the board
  // alone; BACK, NEXT and the code's keys anywhere.
  if (board && onBoard.has(KEY_ACTIONS[board.action].control) && !boardTakesKeys()) return;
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
