// SPDX-License-Identifier: MIT
// The road to the game in the WebAssembly: one event at a time, as a desktop
// window takes them; a click while the game is busy (a box is open) goes
// nowhere. What the searches found waits until the game is free, or goes
// to the window the game waits in when that window takes it (the overview).
import {closeMenus} from './dom.js';

let busy = false;     // the game is running an event (or waits in a box)
let ended = false;
let answerTaker = null;  // the open window that takes answers meanwhile
let pending = false;     // answers came while the game was busy

export const isBusy = () => busy;
export const hasEnded = () => ended;
export function endGame() { ended = true; }
export function takeAnswersMeanwhile(taker) { answerTaker = taker; }

export function send(call) {
  if (busy || ended || !Module.calledRun) return false;
  closeMenus();
  busy = true;
  Promise.resolve(call()).finally(() => {
    busy = false;
    if (pending) deliverAnswers();
  });
  return true;
}
export function deliverAnswers() {
  pending = false;
  if (answerTaker) { answerTaker(); return; }
  if (!send(() => Module.ccall('vx_search_done', null, [], [], {async: true}))) pending = !ended;
}
export const click = (ctl, index) =>
  send(() => Module.ccall('vx_click', null, ['number', 'number'], [ctl, index], {async: true}));
export const menuClick = name =>
  send(() => Module.ccall('vx_menu_click', null, ['string'], [name], {async: true}));
// A board key by its action (KEY_ACTIONS of the contract); cell for clickCell.
export const gameKey = (action, cell = 0) =>
  send(() => Module.ccall('vx_key', null, ['number', 'number'], [action.id, cell], {async: true}));
export const openStage = link =>
  send(() => Module.ccall('vx_open_stage', null, ['string'], [link], {async: true}));
