// SPDX-License-Identifier: MIT
// The road to the game in the WebAssembly, one event at a time as a desktop
// window takes them (a click while the game is busy, a box open, goes
// nowhere), and the road from it to the hint's search in a worker.
import {closeMenus} from './dom.js';

let busy = false;     // the game is running an event (or waits in a box)
let ended = false;

export const isBusy = () => busy;
export const hasEnded = () => ended;
export function endGame() { ended = true; }

export function send(call) {
  if (busy || ended || !Module.calledRun) return;
  closeMenus();
  busy = true;
  Promise.resolve(call()).finally(() => { busy = false; });
}
export const click = (ctl, index) =>
  send(() => Module.ccall('vx_click', null, ['number', 'number'], [ctl, index], {async: true}));
export const menuClick = name =>
  send(() => Module.ccall('vx_menu_click', null, ['string'], [name], {async: true}));
// A board key by its action (KEY_ACTIONS of the contract); cell for clickCell.
export const gameKey = (action, cell = 0) =>
  send(() => Module.ccall('vx_key', null, ['number', 'number'], [action.id, cell], {async: true}));
// --- the hint's search, in a worker ----------------------------------------
// Loaded on the first hint, so that the solver is no part of the first
// load; the page shows a busy cursor while the game waits for it.

let hintWorker = null, hintId = 0;
const hintWaiting = new Map();
export function hint(readable, board, lastLanding, jumpsLeft) {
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
