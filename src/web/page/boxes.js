// SPDX-License-Identifier: MIT
// Boxes and dialogs: a modal layer over the window that resolves when the
// player closes it, while the game waits inside Message or OpenDialog.
import {holdFocus} from './access.js';
import {el, fit, font, place, px, rgb, showWindow} from './dom.js';
import {text as pageText} from './texts.js';
import {setPictureOf, textElement} from './window.js';

let dialogBox = null, dialogBody = null, okButton = null, entry = null, options = [];
let lastLabel = null, ids = 0;
const idOf = e => (e.id = e.id || 'box-' + ++ids);

// Over the overview, which stands outside the window, a box stands outside
// it too. To a screen reader it is a modal dialog named by its caption
// (a message box an alert), which keeps the focus while it is open: the
// returned release gives it back.
function shell(caption, closable, role = 'dialog') {
  showWindow();
  const over = document.querySelector('.overview');
  const layer = el('div', over ? 'modal floating' : 'modal', over ? document.body : document.getElementById('window'));
  layer.setAttribute('role', role);
  layer.setAttribute('aria-modal', 'true');
  const box = el('div', 'box', layer);
  const bar = el('div', 'caption', box);
  const title = el('span', '', bar);
  title.textContent = caption;
  layer.setAttribute('aria-labelledby', idOf(title));
  const close = el('button', 'close', bar);
  close.type = 'button'; close.textContent = '×'; close.title = pageText('page.close');
  close.setAttribute('aria-label', pageText('page.close'));
  close.hidden = !closable;
  return {layer, box, close, release: holdFocus(layer)};
}
const describedBy = (layer, e) => { if (!layer.hasAttribute('aria-describedby')) layer.setAttribute('aria-describedby', idOf(e)); };

// A box's text, which describes it, and the row for its buttons.
function textAndButtons(layer, box, text) {
  const body = el('div', 'message', box);
  body.textContent = text.replace(/\r\n/g, '\n');
  describedBy(layer, body);
  return el('div', 'buttons', box);
}

export function message(caption, text) {
  return new Promise(resolve => {
    const {layer, box, close, release} = shell(caption, true, 'alertdialog');
    const row = textAndButtons(layer, box, text);
    const ok = el('button', 'push', row);
    ok.type = 'button'; ok.textContent = pageText('page.ok');
    const done = () => {
      layer.remove(); fit(); document.removeEventListener('keydown', keys, true);
      release();
      resolve();
    };
    const keys = ev => {
      if (ev.key === 'Enter' || ev.key === 'Escape' || ev.key === ' ') { ev.preventDefault(); ev.stopPropagation(); done(); }
    };
    ok.addEventListener('click', done);
    close.addEventListener('click', done);
    document.addEventListener('keydown', keys, true);
    fit();
    ok.focus();
  });
}

// A question: yes is the default (Enter), no is Escape and the close box.
export function ask(caption, text, yes, no) {
  return new Promise(resolve => {
    const {layer, box, close, release} = shell(caption, true, 'alertdialog');
    const row = textAndButtons(layer, box, text);
    const button = (text, answer) => {
      const b = el('button', 'push', row);
      b.type = 'button'; b.textContent = text;
      b.addEventListener('click', () => done(answer));
      return b;
    };
    const done = answer => {
      layer.remove(); document.removeEventListener('keydown', keys, true);
      release();
      resolve(answer);
    };
    const keys = ev => {
      if (ev.key === 'Enter' && !(ev.target instanceof HTMLButtonElement && ev.target !== yesButton)) {
        ev.preventDefault(); ev.stopPropagation(); done(1);
      }
      if (ev.key === 'Escape') { ev.preventDefault(); ev.stopPropagation(); done(0); }
    };
    const yesButton = button(yes, 1);
    button(no, 0);
    close.addEventListener('click', () => done(0));
    document.addEventListener('keydown', keys, true);
    yesButton.focus();
  });
}

// --- the clipboard -------------------------------------------------------
// A stage's code is handed on as a link to it on this page.
export function copy(text) {
  const link = /^[0-2]{16}$/.test(text) ? location.origin + location.pathname + '#stage=' + text : text;
  if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
}
// What the player pasted (Ctrl+V reaches the page as a paste event), else
// the clipboard, where the browser lets the page read it.
let pasted = null;
export function notePaste(text) { pasted = text; }
export async function paste() {
  if (pasted !== null) { const text = pasted; pasted = null; return text; }
  try { return await navigator.clipboard.readText(); } catch (e) { return ''; }
}

export function dialog(caption, width, height, ground, hasGround) {
  const s = shell(caption, true);
  dialogBox = s;
  dialogBody = el('div', 'dialog', s.box);
  dialogBody.style.width = px(width); dialogBody.style.height = px(height);
  if (hasGround) dialogBody.style.background = rgb(ground);
  entry = null; options = []; okButton = null; check = null; lastLabel = null;
}
export function dialogLabel(name, left, top, width, height, text, pointSize, centred, ground) {
  const e = el('div', 'label' + (centred ? ' centred' : ''), dialogBody);
  e.dataset.name = name;
  place(e, left, top, width, height);
  font(e, pointSize, false);
  if (ground >= 0) e.style.background = rgb(ground);
  textElement(e, text);
  // The first text describes the dialog; a field is named by the text before it.
  describedBy(dialogBox.layer, e);
  lastLabel = e;
}
// label: a name for a screen reader; framed: a cell, framed as on the board.
export function dialogPicture(name, left, top, width, height, url, label, framed) {
  const e = el('div', 'picture' + (framed ? ' framed' : ''), dialogBody);
  e.dataset.name = name;
  if (label) { e.setAttribute('role', 'img'); e.setAttribute('aria-label', label); }
  place(e, left, top, width, height);
  setPictureOf(e, url);
}
export function dialogTextBox(name, left, top, width, height, text, pointSize, ground) {
  const e = el('div', 'text-box', dialogBody);
  e.dataset.name = name;
  place(e, left, top, width, height);
  font(e, pointSize, false);
  e.style.background = rgb(ground);
  e.textContent = text;
  // The rules' text boxes are what describes them, rather than their title.
  const layer = dialogBox.layer, boxes = layer.querySelectorAll('.text-box');
  layer.setAttribute('aria-describedby', [...boxes].map(idOf).join(' '));
}
export function dialogEntry(name, left, top, width, height, pointSize) {
  entry = el('input', 'entry', dialogBody);
  entry.type = 'text'; entry.name = name; entry.autocomplete = 'off';
  place(entry, left, top, width, height);
  font(entry, pointSize, false);
  if (lastLabel) entry.setAttribute('aria-labelledby', idOf(lastLabel));
}
let group = null;
export function dialogGroup(left, top, width, height, caption, pointSize, italic) {
  group = el('fieldset', 'group', dialogBody);
  place(group, left, top, width, height);
  font(group, pointSize, italic);
  const legend = el('legend', '', group);
  legend.textContent = caption;
  describedBy(dialogBox.layer, legend);
}
export function dialogOption(k, left, top, width, height, text, pointSize, italic, checked) {
  const lab = el('label', 'option', group || dialogBody);
  place(lab, left, top, width, height);
  font(lab, pointSize, italic);
  const input = el('input', '', lab);
  input.type = 'radio'; input.name = 'set'; input.checked = !!checked;
  el('span', '', lab).textContent = text;
  options[k] = input;
}
// A check box of its own (the guide's frame option), read when the dialog closes.
let check = null;
export function dialogCheck(name, left, top, width, height, text, pointSize, checked) {
  const lab = el('label', 'option', dialogBody);
  lab.dataset.name = name;
  place(lab, left, top, width, height);
  font(lab, pointSize, false);
  check = el('input', '', lab);
  check.type = 'checkbox'; check.checked = !!checked;
  el('span', '', lab).textContent = text;
}
export const dialogChecked = () => (check && check.checked ? 1 : 0);
export function dialogOk(left, top, width, height, text, pointSize) {
  okButton = el('button', 'push', dialogBody);
  okButton.type = 'button';
  place(okButton, left, top, width, height);
  font(okButton, pointSize, false);
  okButton.textContent = text;
}
// The pictures inside a group stand in its box, as on the desktop.
export function dialogRun() {
  if (group) for (const p of dialogBody.querySelectorAll(':scope > .picture')) group.appendChild(p);
  return new Promise(resolve => {
    const {layer, close, release} = dialogBox;
    const done = result => {
      layer.remove(); group = null;
      fit();
      document.removeEventListener('keydown', keys, true);
      release();
      resolve(result);
    };
    const keys = ev => {
      if (ev.key === 'Enter') { ev.preventDefault(); ev.stopPropagation(); done(ev.target === close ? 0 : 1); }
      if (ev.key === 'Escape') { ev.preventDefault(); ev.stopPropagation(); done(0); }
    };
    okButton.addEventListener('click', () => done(1));
    close.addEventListener('click', () => done(0));
    document.addEventListener('keydown', keys, true);
    fit();
    (entry || okButton).focus();
  });
}
export const dialogEntryText = () => (entry ? entry.value : '');
// What a screen reader says for option k, and the colour of its text.
export function dialogOptionName(k, name, color) {
  options[k].setAttribute('aria-label', name);
  options[k].parentElement.style.color = rgb(color);
}
export const dialogOptionChosen = () => Math.max(0, options.findIndex(o => o && o.checked));

// --- sound -----------------------------------------------------------------
let audio = null;
export function beep() {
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
