// SPDX-License-Identifier: MIT
// The game has ended. After an error the stored set may be what the game
// cannot read, and every visit would end the same way: the player may save
// the files to mend them, or start again from the shipped library.
import {el, fit} from './dom.js';
import {text} from './texts.js';
import {endGame} from './game.js';
import {lock, storageForget, unlock} from './storage.js';

export function end(report) {
  endGame();
  const win = document.getElementById('window');
  win.textContent = '';
  const note = el('div', 'ended', win);
  el('p', '', note).textContent = text(report ? 'page.ended-error' : 'page.ended');
  if (report) {
    el('p', 'report', note).textContent = report.replace(/\r\n/g, '\n');
    const save = el('button', 'push', note);
    save.type = 'button'; save.textContent = text('page.save-records');
    save.addEventListener('click', () => import('./transfer.js').then(t => t.exportRecords()));
    const reset = el('button', 'push', note);
    reset.type = 'button'; reset.textContent = text('page.forget-records');
    // Under the tabs' lock, so that no other tab's save is cut in two.
    reset.addEventListener('click', async () => {
      await lock();
      try {
        await storageForget();
      } finally {
        unlock();
      }
      location.reload();
    });
  }
  const again = el('a', '', note);
  again.href = location.pathname; again.textContent = text('page.play-again');
  fit();
}
