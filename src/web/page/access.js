// SPDX-License-Identifier: MIT
// The window for a keyboard and a screen reader, as the desktop has it: a
// focus ring once the keyboard is used, Tab in the desktop's focus order,
// the board one stop whose focused cell is the keyboard cursor's, boxes
// that keep the focus while open and give it back, and one live region
// that says what a step of play did.
import {CTL, FOCUS_ORDER} from './contract.js';
import {el} from './dom.js';

// --- the focus ring --------------------------------------------------------
// A key press shows where the focus is and a press of the mouse (or a
// finger) hides it again, so a mouse player's window stays as designed.
const root = document.documentElement;
document.addEventListener('keydown', () => root.classList.add('keyboard'), true);
document.addEventListener('pointerdown', () => root.classList.remove('keyboard'), true);
export const keyboardInUse = () => root.classList.contains('keyboard');

// --- the Tab order -----------------------------------------------------------
// The controls lie in the page in their drawing order: the focus order is
// the desktop's, given as tabindex 1, 2, … (the board's stop is its cursor).
const order = FOCUS_ORDER.map(name => CTL[name]);
export const tabStop = ctl => order.indexOf(ctl) + 1;

// A label used as a button is one only while it takes clicks (難易度 in the
// editor): a button to a screen reader, on Tab's road, pressed by Space and
// Return as a button is.
export function labelButton(e, on) {
  if (on) {
    e.setAttribute('role', 'button');
    e.tabIndex = tabStop(Number(e.dataset.ctl));
  } else {
    if (document.activeElement === e) focusBoard();
    e.setAttribute('role', 'note');
    e.removeAttribute('tabindex');
  }
}
export function pressedByKeys(e, press) {
  e.addEventListener('keydown', ev => {
    if (!e.hasAttribute('tabindex') || ev.repeat || ev.ctrlKey || ev.altKey || ev.metaKey || ev.shiftKey) return;
    if (ev.key !== ' ' && ev.key !== 'Enter') return;
    ev.preventDefault();
    ev.stopPropagation();
    press();
  });
  // A click leaves the focus where it was (on the board), as on the desktop.
  e.addEventListener('mousedown', ev => ev.preventDefault());
}

// --- the board ---------------------------------------------------------------
// A grid of four rows of four cells. Each cell's picture is a button named
// as the cell reads; its letter is part of it, hidden from the tree. The
// elements keep the client area's coordinates: the grid and its rows have
// no box of their own.
let board = null, ring = null, cursor = 0;
const rows = [], cells = [];
export function boardCell(index, picture) {
  if (!board) {
    board = el('div', 'board', picture.parentElement);
    board.setAttribute('role', 'grid');
    for (let r = 0; r < 4; ++r) el('div', 'row', board).setAttribute('role', 'row');
    rows.push(...board.children);
    ring = el('div', 'board-ring', board);
    ring.setAttribute('aria-hidden', 'true');
    board.addEventListener('mousedown', ev => { ev.preventDefault(); focusBoard(); });
    board.addEventListener('focusin', ev => {
      // Reached by Tab, the board shows its cursor (the cursor keys' first
      // press shows it where it stands).
      if (!ownFocus && keyboardInUse() && !cursorShown && onTabIn) onTabIn();
      if (ev.target !== cells[cursor]) focusBoard();
    });
  }
  const cell = el('div', 'gridcell', rows[index >> 2]);
  cell.setAttribute('role', 'gridcell');
  cell.appendChild(picture);
  picture.setAttribute('role', 'button');
  picture.tabIndex = index === cursor ? tabStop(CTL.Image1) : -1;
  cells[index] = picture;
  if (index === 15) {
    const first = cells[0];
    ring.style.left = first.style.left; ring.style.top = first.style.top;
    ring.style.width = 4 * parseFloat(first.style.width) + 'px';
    ring.style.height = 4 * parseFloat(first.style.height) + 'px';
  }
  return cell;
}
export function boardName(name) { if (board) board.setAttribute('aria-label', name); }

let ownFocus = false, cursorShown = false, onTabIn = null;
export function whenTabbedIn(call) { onTabIn = call; }
export const boardHasFocus = () => !!board && board.contains(document.activeElement);
export function focusBoard() {
  if (!cells[cursor] || cells[cursor].isConnected === false) return;
  ownFocus = true;
  cells[cursor].focus({preventScroll: true});
  ownFocus = false;
}
// The cell the keyboard cursor stands on holds the board's one stop; it
// takes the focus with it, so a screen reader speaks the cell reached.
export function cursorOn(cell, shown) {
  cursorShown = shown;
  if (!shown || cell === cursor || !cells[cell]) return;
  const had = boardHasFocus();
  cells[cursor].tabIndex = -1;
  cursor = cell;
  cells[cursor].tabIndex = tabStop(CTL.Image1);
  if (had) focusBoard();
}

// The board's keys act where the board has the focus, which is also where
// nothing else has it; a focused button, field or menu takes its own keys.
export function boardTakesKeys() {
  const a = document.activeElement;
  return !a || a === document.body || a === root || boardHasFocus();
}

// --- boxes -------------------------------------------------------------------
// While a box is open Tab and Shift+Tab go round its own controls; closed,
// it gives the focus back where it was (or to the board, if that is gone).
export function holdFocus(layer) {
  const before = document.activeElement;
  const trap = ev => {
    if (ev.key !== 'Tab') return;
    // A group of options is one stop, its chosen one; the arrows go along it.
    const inside = [...layer.querySelectorAll('button, input, [tabindex]')]
        .filter(e => !e.disabled && e.tabIndex >= 0 && e.getClientRects().length && !(e.type === 'radio' && !e.checked));
    if (!inside.length) { ev.preventDefault(); return; }
    const at = inside.indexOf(document.activeElement);
    const next = ev.shiftKey ? (at <= 0 ? inside.length - 1 : at - 1) : (at < 0 || at === inside.length - 1 ? 0 : at + 1);
    ev.preventDefault();
    inside[next].focus();
  };
  layer.addEventListener('keydown', trap);
  // A click on the box's ground, which takes no focus, keeps it inside.
  layer.addEventListener('mousedown', ev => { if (!ev.target.closest('button, input, label')) ev.preventDefault(); });
  return () => {
    layer.removeEventListener('keydown', trap);
    if (before && before !== document.body && before.isConnected && before.getClientRects().length &&
        !layer.contains(before))
      before.focus({preventScroll: true});
    else
      focusBoard();
  };
}

// --- what a step did -----------------------------------------------------------
// One polite live region: the game's words after a selection, a jump, a
// solve or a hint (Screen::Announce). It is there from the start, as a
// screen reader only follows a region it already knows; each text is a new
// node, so the same words twice are said twice.
const live = el('div', 'live', document.body);
live.setAttribute('role', 'status');
live.setAttribute('aria-live', 'polite');
export function announce(text) {
  live.textContent = text;
}
