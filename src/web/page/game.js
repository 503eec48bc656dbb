// SPDX-License-Identifier: MIT
// The road to the game in the WebAssembly: one event at a time, as a desktop
// window takes them; a click while the game is busy (a box is open) goes
// nowhere.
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
