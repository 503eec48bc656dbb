// SPDX-License-Identifier: MIT
// The hint's search, in a worker: loaded on the first hint, so that the
// solver is no part of the first load; the page shows a busy cursor while
// the game waits for it.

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
