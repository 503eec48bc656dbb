// SPDX-License-Identifier: MIT
// The searches, in workers: loaded on the first one, so that the solver is
// no part of the first load. The hint's has a worker of its own, and the
// game's other searches (the overview's standings, the editor's figures, a
// new stage, a stage code) wait while it runs, so a hint is as fast as
// alone; the page shows a busy cursor while the player waits for one.
import {deliverAnswers} from './game.js';

const WAITED = 2, EDITOR = 0;  // SearchJob::Purpose (play/Search.h)
let busyCount = 0;
function busy(on) {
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
      for (const done of hintWaiting.values()) done(-2);
      hintWaiting.clear();
    });
  }
  busy(true);
  ++hintsRunning;
  return new Promise(resolve => {
    const id = ++hintId;
    hintWaiting.set(id, found => {
      busy(false);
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
  if (job.purpose === WAITED) { busy(true); queue.unshift(job); } else queue.push(job);
  pump();
}
function pump() {
  if (running || hintsRunning || !queue.length) return;
  if (!searchWorker) {
    searchWorker = worker(data => {
      const job = running;
      running = null;
      if (job.purpose === WAITED) busy(false);
      // The job as the game asked it, then what the search found.
      answers.push([job.kind, job.purpose, job.board | 0, job.stars, ...data.answer]);
      deliverAnswers();
      pump();
    }, () => {
      // No search can run: what waits for one is told nothing, as when a
      // hint's worker fails.
      if (running && running.purpose === WAITED) busy(false);
      running = null;
    });
  }
  running = queue.shift();
  searchWorker.postMessage({search: running});
}
// The next answer, as thirteen numbers (web/PageSearches.cpp), or null.
export const takeAnswer = () => answers.shift() || null;
export const answerWaiting = () => answers.length > 0;
