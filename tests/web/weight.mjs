// SPDX-License-Identifier: MIT
// The page weight: every byte the server sends before the board is drawn
// (the page's own requests and the service worker's), each file counted as
// a static host would send it gzip-compressed. On a first visit at most
// 200 KiB and no file twice; on a second, with the service worker in
// charge, almost nothing. The moment is the page's own mark of the board
// drawn, on the clock the server logs by. README.md's figures for the
// first visit and the hint module stay within 20 % of what this measures.
// Each language once: each fetches its own texts.
//
//   node weight.mjs SITE_DIR
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {check, fail, launch, openGame, serve} from './lib.mjs';

const site = process.argv[2];
const server = await serve(site);
const gzipped = new Map();
const size = path => {
  if (!gzipped.has(path)) gzipped.set(path, gzipSync(readFileSync(join(site, path)), {level: 9}).length);
  return gzipped.get(path);
};

// The requests the server answered before the page marked its board drawn.
async function visit(page) {
  const from = server.log.length;
  await openGame(page, server.url);
  const drawn = await page.evaluate(() => performance.timeOrigin +
    performance.getEntriesByName('veltrix-board')[0].startTime);
  const before = server.log.slice(from).filter(r => r.time <= drawn);
  let total = 0;
  for (const r of before) total += r.status === 200 ? size(r.path) : 0;
  console.log(before.map(r => `${r.path.slice(1)} ${r.status} ${r.status === 200 ? size(r.path) : 0}`).join(', '));
  return {before, total};
}

// A figure README.md states, in KiB, found by the words before it.
const readme = readFileSync(new URL('../../README.md', import.meta.url), 'utf8').replace(/\s+/g, ' ');
function stated(pattern, what) {
  const m = readme.match(pattern);
  if (!m) fail(`README.md no longer states ${what}`);
  return Number(m[1]);
}
const near = (measured, figure) => Math.abs(measured / figure - 1) <= 0.2;

for (const language of ['ja-JP', 'en-US']) {
  const browser = await launch({language});
  try {
  console.log(`${language}:`);
  const page = await browser.newPage();
  const first = await visit(page);
  const paths = first.before.map(r => r.path);
  const twice = paths.filter((p, i) => paths.indexOf(p) !== i);
  check(twice.length === 0, `no file fetched twice before the first board (${twice.join(', ') || 'none'})`);
  check(first.total <= 200 * 1024,
        `a first visit up to the board weighs ${(first.total / 1024).toFixed(1)} KiB gzipped, ` +
        `${first.before.length} requests (at most 200 KiB)`);
  const said = stated(/the page weighs ([0-9.]+) KiB gzipped up to the first board/, 'the first visit\'s weight');
  check(near(first.total / 1024, said), `README.md's ${said} KiB for the first visit is within 20 %`);
  const hintKiB = ['hint.wasm', 'hint.js', 'hint-worker.js'].reduce((sum, f) => sum + size('/' + f), 0) / 1024;
  const hintSaid = stated(/`hint\.wasm`, ([0-9.]+) KiB gzipped with its two scripts/, 'the hint module\'s size');
  check(near(hintKiB, hintSaid),
        `the hint module weighs ${hintKiB.toFixed(1)} KiB gzipped; README.md's ${hintSaid} is within 20 %`);
  check(!paths.some(p => /^\/(hint|sw)\.js$|^\/hint\.wasm$/.test(p)),
        'the hint module and the service worker come after the board');
  check(paths.includes('/fonts/veltrix-gothic-board.woff2') && !paths.includes('/fonts/veltrix-gothic-rest.woff2'),
        `the first board takes the font's first part alone (${paths.filter(p => p.includes('font')).join(', ')})`);
  // The rest of the font follows the board, before any box needs it.
  await page.waitForFunction(() => document.fonts.check('bold 16px "Veltrix Gothic"', '面を選択する'),
                             {timeout: 10000});
  // The service worker, registered after the board, takes the files from
  // the browser's cache and fetches the rest.
  const after = server.log.length;
  await page.evaluate(() => navigator.serviceWorker.ready);
  // All but the page itself: Chromium keeps a navigation's copy apart from
  // what a worker may read.
  const again = server.log.slice(after)
    .filter(r => r.status === 200 && paths.includes(r.path) && r.path !== '/index.html').map(r => r.path);
  check(again.length === 0, `the service worker downloads none of them again (${again.join(', ') || 'none'})`);
  const second = await visit(page);
  // Served from the worker's cache: at most the browser's look at sw.js.
  check(second.total <= 4 * 1024 && second.before.length <= 1,
        `a second visit sends ${(second.total / 1024).toFixed(1)} KiB before the board, ` +
        `${second.before.length} requests (at most 4 KiB, one request)`);
  } finally {
    await browser.close();
  }
}
server.close();
