// SPDX-License-Identifier: MIT
// The hint in the page's worker (hint-worker.js over hint.wasm): each
// layout's first hint from its start, ROUNDS times in one worker after one
// answer that loads and compiles the module, each round searched (book:
// false) and as the page asks it (the hint book first), alternating which
// goes first. Prints "BOARD MEDIAN_MS MIN_MS BOOK_MEDIAN_MS", a line each:
// the search's median and fastest, the page's median.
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
    const ask = (board, book) => new Promise(done => {
      const asked = ++id;
      const start = performance.now();
      worker.onmessage = ({data}) => { if (data.id === asked) done(performance.now() - start); };
      worker.postMessage({id: asked, readable: 1, board, lastLanding: -1, jumpsLeft: 99, start: board, book});
    });
    await ask(boards[0], false);
    const median = t => t.sort((a, b) => a - b)[Math.floor((t.length - 1) / 2)];
    const out = {};
    for (const board of boards) {
      const searched = [], asked = [];
      for (let k = 0; k < rounds; ++k) {
        for (const book of k % 2 ? [true, false] : [false, true]) (book ? asked : searched).push(await ask(board, book));
      }
      out[board] = [median(searched), searched[0], median(asked)];
    }
    worker.terminate();
    return out;
  }, boards.map(Number), Number(rounds));
  for (const board of boards) console.log(`${board} ${times[board].map(t => t.toFixed(1)).join(' ')}`);
} finally {
  await browser.close();
  server.close();
}
