// SPDX-License-Identifier: MIT
// Times from navigation to the board drawn, in one headless Chromium, each
// visit in a fresh browser context (no cache, no stored records): prints
// one figure in milliseconds a line.
//
//   node startup_times.mjs SITE_DIR RUNS
import {launch, openGame, serve} from './lib.mjs';

const [site, runs] = process.argv.slice(2);
const server = await serve(site);
const browser = await launch();
try {
  for (let k = 0; k < Number(runs); ++k) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const start = performance.now();
    await openGame(page, server.url);
    console.log(Math.round(performance.now() - start));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
