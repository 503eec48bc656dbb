// SPDX-License-Identifier: MIT
// The page weight: the bytes a static host would send, gzip-compressed,
// for every file the page loads up to the first board. At most 200 KiB,
// in Japanese and in English.
//
//   node weight.mjs SITE_DIR
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {check, launch, openGame, serve} from './lib.mjs';

const site = process.argv[2];
const server = await serve(site);
try {
  // Each language fetches its own texts: the bound holds for both.
  for (const language of ['ja-JP', 'en-US']) {
    const browser = await launch({language});
    try {
      const page = await browser.newPage();
      const files = new Set();
      page.on('request', r => {
        const url = new URL(r.url());
        if (url.origin + '/' === server.url) files.add(url.pathname.endsWith('/') ? url.pathname + 'index.html' : url.pathname);
      });
      const start = Date.now();
      await openGame(page, server.url);
      const ms = Date.now() - start;
      let total = 0;
      const sizes = [...files].sort().map(path => {
        const bytes = gzipSync(readFileSync(join(site, decodeURIComponent(path))), {level: 9}).length;
        total += bytes;
        return `${path.slice(1)} ${bytes}`;
      });
      console.log(`${language}: ${sizes.join(', ')}`);
      console.log(`${language}: board drawn ${ms} ms after navigation`);
      check(total <= 200 * 1024,
            `${language}: the page up to the first board weighs ${(total / 1024).toFixed(1)} KiB gzipped (at most 200)`);
    } finally {
      await browser.close();
    }
  }
} finally {
  server.close();
}
