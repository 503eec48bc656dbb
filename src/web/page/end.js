// SPDX-License-Identifier: MIT
// The game has ended. After an error the stored set may be what the game
// cannot read, and every visit would end the same way: the player may save
// the files to mend them, or start again from the shipped library.
import {el, fit} from './dom.js';
import {endGame} from './game.js';
import {lock, storageForget, unlock} from './storage.js';
import {exportRecords} from './transfer.js';

export function end(report) {
  endGame();
  const win = document.getElementById('window');
  win.textContent = '';
  const note = el('div', 'ended', win);
  el('p', '', note).textContent = report ? 'VELTRIX はエラーで終了しました。' : 'VELTRIX を終了しました。';
  if (report) {
    el('p', 'report', note).textContent = report.replace(/\r\n/g, '\n');
    const save = el('button', 'push', note);
    save.type = 'button'; save.textContent = '記録をファイルに保存';
    save.addEventListener('click', () => exportRecords());
    const reset = el('button', 'push', note);
    reset.type = 'button'; reset.textContent = '保存された記録を消して始め直す';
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
  again.href = location.pathname; again.textContent = 'もう一度遊ぶ';
  fit();
}
