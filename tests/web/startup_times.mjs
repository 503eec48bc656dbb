// SPDX-License-Identifier: MIT
// The page's start-up as the page itself marks it: from navigation to the
// board and its texts drawn (the performance mark 'veltrix-board'), read
// from the page. Each run is a first visit in a fresh browser context (no
// cache, no service worker, no stored records), then a repeat visit in the
// same context once its service worker is in charge. Prints "first MS" and
// "repeat MS", a line each.
//
//   node startup_times.mjs SITE_DIR RUNS
import {launch, openGame, serve} from './lib.mjs';

const [site, runs] = process.argv.slice(2);
const server = await serve(site);
const browser = await launch();
const mark = page => page.evaluate(() => performance.getEntriesByName('veltrix-board')[0].startTime);
try {
  for (let k = 0; k < Number(runs); ++k) {
    const context = await browser.createBrowserContext();
    const first = await context.newPage();
    await openGame(first, server.url);
    console.log(`first ${Math.round(await mark(first))}`);
    await first.evaluate(() => navigator.serviceWorker.ready);
    await first.close();
    const repeat = await context.newPage();
    await openGame(repeat, server.url);
    console.log(`repeat ${Math.round(await mark(repeat))}`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
