// SPDX-License-Identifier: MIT
// The hint's search in the page's worker, as the page asks it (hint-worker.js
// over hint.wasm): each layout's first hint from its start, ROUNDS times in
// one worker, after one answer that loads and compiles the module. Prints
// "BOARD MEDIAN_MS MIN_MS", a line each.
//
//   node hint_times.mjs SITE_DIR ROUNDS BOARD...     (a board: 2 bits a cell)
import {launch, openGame, serve} from './lib.mjs';

const [site, rounds, ...boards] = process.argv.slice(2);
const server = await serve(site);
const browser = await launch();
try {
  const page = await browser.newPage();
  await openGame(page, server.url);
  const times = await page.evaluate(async (boards, rounds) => {
    const worker = new Worker('hint-worker.js');
    let id = 0;
    const ask = board => new Promise(done => {
      const asked = ++id;
      const start = performance.now();
      worker.onmessage = ({data}) => { if (data.id === asked) done(performance.now() - start); };
      worker.postMessage({id: asked, readable: 1, board, lastLanding: -1, jumpsLeft: 99, start: board});
    });
    await ask(boards[0]);
    const out = {};
    for (const board of boards) {
      const t = [];
      for (let k = 0; k < rounds; ++k) t.push(await ask(board));
      t.sort((a, b) => a - b);
      out[board] = [t[Math.floor((t.length - 1) / 2)], t[0]];
    }
    worker.terminate();
    return out;
  }, boards.map(Number), Number(rounds));
  for (const board of boards) console.log(`${board} ${times[board][0].toFixed(1)} ${times[board][1].toFixed(1)}`);
} finally {
  await browser.close();
  server.close();
}
