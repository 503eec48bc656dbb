// SPDX-License-Identifier: MIT
// The overview of the library: the counts, every stage as a card (its
// number, stars, its start in the piece set in use, its standing), and the
// buttons for the stage chosen. It fills the screen of a phone and stands
// over the window elsewhere, and its cards flow into as many columns as fit.
// The game says what each card shows (web/PageSearches.cpp) and waits in
// run() for what the player does; the searches' answers come meanwhile.
import {holdFocus} from './access.js';
import {el} from './dom.js';

const CLOSE = 0, PLAY = 1, COPY = 2, DELETE = 3, ANSWER = 4;
let layer = null, grid = null, solved = null, optimal = null, buttons = [], cards = [];
let chosen = 1, resolveRun = null, answered = false, helpers = null, release = null;

function finish(action, stage = chosen) {
  if (!resolveRun) return;
  const resolve = resolveRun;
  resolveRun = null;
  resolve(action * 1000 + stage);
}

export function open(caption, labels, gridName, given) {
  helpers = given;
  layer = el('div', 'modal overview', document.body);
  layer.setAttribute('role', 'dialog');
  layer.setAttribute('aria-modal', 'true');
  const box = el('div', 'box', layer);
  const bar = el('div', 'caption', box);
  const title = el('span', '', bar);
  title.textContent = caption;
  title.id = 'overview-title';
  layer.setAttribute('aria-labelledby', title.id);
  const close = el('button', 'close', bar);
  close.type = 'button'; close.textContent = '×'; close.setAttribute('aria-label', labels[3]);
  close.addEventListener('click', () => finish(CLOSE));
  const counts = el('div', 'counts', box);
  solved = el('span', '', counts);
  optimal = el('span', '', counts);
  counts.setAttribute('aria-live', 'polite');
  grid = el('div', 'cards', box);
  grid.setAttribute('role', 'group');
  grid.setAttribute('aria-label', gridName);
  const row = el('div', 'buttons', box);
  buttons = labels.map((text, k) => {
    const b = el('button', 'push', row);
    b.type = 'button'; b.textContent = text;
    b.addEventListener('click', () => finish([PLAY, COPY, DELETE, CLOSE][k]));
    return b;
  });
  layer.addEventListener('keydown', keys);
  release = holdFocus(layer);
  cards = [];
  answered = false;
  helpers.takeAnswersMeanwhile(() => { if (resolveRun) finish(ANSWER, 0); else answered = true; });
}

export function counts(solvedText, optimalText, stages) {
  solved.textContent = solvedText;
  optimal.textContent = optimalText;
  while (cards.length > stages) cards.pop().remove();
  if (chosen > stages) chosen = Math.max(1, stages);
}

export function entry(stage, title, stars, pictures, standing, standingText, own, name) {
  let card = cards[stage - 1];
  if (!card) {
    card = el('button', 'card', grid);
    card.type = 'button';
    card.dataset.stage = stage;
    const head = el('div', 'card-title', card);
    el('span', '', head);
    el('span', 'card-stars', head);
    const board = el('div', 'card-board', card);
    for (let i = 0; i < 16; ++i) el('div', 'card-cell', board);
    el('div', 'card-standing', card);
    card.addEventListener('click', () => { choose(stage); finish(PLAY); });
    card.addEventListener('focus', () => choose(stage));
    cards[stage - 1] = card;
  }
  card.setAttribute('aria-label', name);
  card.dataset.own = own ? '1' : '';
  const [number, starsOf] = card.firstChild.children;
  number.textContent = title;
  starsOf.textContent = stars;
  pictures.forEach((url, i) => { card.children[1].children[i].style.backgroundImage = url ? `url("${url}")` : 'none'; });
  const standingOf = card.children[2];
  standingOf.textContent = standingText;
  standingOf.dataset.standing = standing;
  card.tabIndex = stage === chosen ? 0 : -1;
  card.classList.toggle('chosen', stage === chosen);
  if (stage === chosen) buttons[2].disabled = !own;
}

function choose(stage) {
  if (stage < 1 || stage > cards.length) return;
  chosen = stage;
  cards.forEach((card, k) => {
    card.tabIndex = k + 1 === stage ? 0 : -1;
    card.classList.toggle('chosen', k + 1 === stage);
  });
  buttons[2].disabled = !cards[stage - 1].dataset.own;
}

// The cards in one row: how many stand level with the first.
function columns() {
  const top = cards[0] ? cards[0].offsetTop : 0;
  let n = 0;
  while (n < cards.length && cards[n].offsetTop === top) ++n;
  return Math.max(1, n);
}

function keys(ev) {
  if (ev.key === 'Escape') { ev.preventDefault(); finish(CLOSE); return; }
  if (!ev.target.classList.contains('card')) return;
  const moves = {ArrowLeft: -1, ArrowRight: 1, ArrowUp: -columns(), ArrowDown: columns()};
  let to = null;
  if (ev.key in moves) to = chosen + moves[ev.key];
  if (ev.key === 'Home') to = 1;
  if (ev.key === 'End') to = cards.length;
  if (to !== null) {
    ev.preventDefault();
    if (to >= 1 && to <= cards.length) { choose(to); cards[to - 1].focus(); }
    return;
  }
  if (ev.key === 'Enter') { ev.preventDefault(); finish(PLAY); }
  if (ev.key === 'Delete') { ev.preventDefault(); finish(DELETE); }
  if ((ev.ctrlKey || ev.metaKey) && ev.key.toLowerCase() === 'c') { ev.preventDefault(); finish(COPY); }
}

export function run() {
  // The chosen card keeps the focus, in view, when the cards change.
  const card = cards[chosen - 1];
  if (card && !layer.contains(document.activeElement)) card.focus();
  if (card) card.scrollIntoView({block: 'nearest'});
  return new Promise(resolve => {
    resolveRun = resolve;
    if (answered || helpers.answerWaiting()) { answered = false; finish(ANSWER, 0); }
  });
}

export function close() {
  helpers.takeAnswersMeanwhile(null);
  if (layer) layer.remove();
  layer = null;
  resolveRun = null;
  if (release) release();
  release = null;
}
