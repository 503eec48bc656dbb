// SPDX-License-Identifier: MIT
// The road to the game in the WebAssembly, one event at a time as a desktop
// window takes them (a click while the game is busy, a box open, goes
// nowhere), and the road from it to the searches in workers. What the
// searches found waits until the game is free, or goes to the window the
// game waits in when that window takes it (the overview).
import {closeMenus} from './dom.js';

let busy = false;     // the game is running an event (or waits in a box)
let ended = false;
let answerTaker = null;  // the open window that takes answers meanwhile
let pending = false;     // answers came while the game was busy

// The game's start (main) may wait, for a box or the browser, after the
// board is drawn; an event run meanwhile would resume in the start's place
// (one stack for both), so what comes then waits its turn.
let starting = true;
const early = [];

export const isBusy = () => busy || starting;
export const hasEnded = () => ended;
export function endGame() { ended = true; }
export function takeAnswersMeanwhile(taker) { answerTaker = taker; }

function run(call) {
  closeMenus();
  busy = true;
  Promise.resolve(call()).finally(() => {
    busy = false;
    if (early.length) run(early.shift());
    else if (pending) deliverAnswers();
  });
}
export function send(call) {
  if (ended || !Module.calledRun) return false;
  if (starting) {
    early.push(call);
    return true;
  }
  if (busy) return false;
  run(call);
  return true;
}
// Called at main's end, still on its stack: the events that came during
// the start run, in order, once it has returned.
export function started() {
  queueMicrotask(() => {
    starting = false;
    if (early.length) run(early.shift());
    else if (pending) deliverAnswers();
  });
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

// --- the searches, in workers ----------------------------------------------
// Loaded on the first one, so that the solver is no part of the first load.
// The hint's has a worker of its own, and the game's other searches (the
// overview's standings, the editor's figures, a new stage, a stage code)
// wait while it runs, so a hint is as fast as alone; the page shows a busy
// cursor while the player waits for one.
const WAITED = 2, EDITOR = 0;  // SearchJob::Purpose (play/Search.h)
let busyCount = 0;
function searching(on) {
  busyCount += on ? 1 : -1;
  document.body.classList.toggle('searching', busyCount > 0);
}
function worker(onAnswer, onError) {
  const w = new Worker('hint-worker.js');
  w.onmessage = ({data}) => onAnswer(data);
  w.onerror = onError;
  return w;
}

let hintWorker = null, hintId = 0, hintsRunning = 0;
const hintWaiting = new Map();
export function hint(readable, board, lastLanding, jumpsLeft, start) {
  if (!hintWorker) {
    hintWorker = worker(data => {
      const done = hintWaiting.get(data.id);
      hintWaiting.delete(data.id);
      if (done) done(data.found);
    }, () => {
      // A worker that died or never started answers nothing more: the next
      // hint gets a new one.
      hintWorker.terminate();
      hintWorker = null;
      for (const done of hintWaiting.values()) done(-2);
      hintWaiting.clear();
    });
  }
  searching(true);
  ++hintsRunning;
  return new Promise(resolve => {
    const id = ++hintId;
    hintWaiting.set(id, found => {
      searching(false);
      --hintsRunning;
      pump();
      resolve(found);
    });
    hintWorker.postMessage({id, readable, board, lastLanding, jumpsLeft, start});
  });
}

// The game's other searches, one at a time: a newer drawing's search
// replaces the editor's one still waiting, one the player waits for goes
// first.
let searchWorker = null, running = null;
const queue = [], answers = [];
export function search(job) {
  if (job.purpose === EDITOR) {
    for (let k = queue.length - 1; k >= 0; --k) if (queue[k].purpose === EDITOR) queue.splice(k, 1);
  }
  if (job.purpose === WAITED) { searching(true); queue.unshift(job); } else queue.push(job);
  pump();
}
function pump() {
  if (running || hintsRunning || !queue.length) return;
  if (!searchWorker) {
    searchWorker = worker(data => {
      const job = running;
      running = null;
      if (job.purpose === WAITED) searching(false);
      // The job as the game asked it, what the search found, and that it ran.
      answers.push([job.kind, job.purpose, job.board | 0, job.stars, ...data.answer, 1]);
      deliverAnswers();
      pump();
    }, () => {
      // The worker died or never started: the job it had is answered as not
      // searched, and the next goes to a new worker.
      searchWorker.terminate();
      searchWorker = null;
      const job = running;
      running = null;
      if (job) {
        if (job.purpose === WAITED) searching(false);
        answers.push([job.kind, job.purpose, job.board | 0, job.stars, 0, 99, 99, 0, 0, 0, 99, 99, 0, 0]);
        deliverAnswers();
      }
      pump();
    });
  }
  running = queue.shift();
  searchWorker.postMessage({search: running});
}
// The next answer, as fourteen numbers (web/PageSearches.cpp), or null.
export const takeAnswer = () => answers.shift() || null;
export const answerWaiting = () => answers.length > 0;
