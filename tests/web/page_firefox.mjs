// SPDX-License-Identifier: MIT
// The page in Firefox ESR, driven over WebDriver BiDi: it starts, stage 1 is
// solved with clicks at the cells, a reload shows the record, the records
// saved to a file load back, and with the network off the page starts
// from its service worker.
//
//   node page_firefox.mjs SITE_DIR
import {mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, fail, findProgram, launch, openGame, serve, SKIP} from './lib.mjs';
import {CTL, menuItem, textOf, waitIdle} from './page.mjs';
import {clickCell, importSet, names, setOf, stored, storedSet} from './records.mjs';

if (!findProgram(['firefox-esr'])) {
  console.log('SKIPPED: no firefox-esr (scripts/install-deps web installs it)');
  process.exit(SKIP);
}
const site = process.argv[2];
const server = await serve(site);
const downloads = mkdtempSync(join(tmpdir(), 'veltrix-downloads-'));
const scratch = mkdtempSync(join(tmpdir(), 'veltrix-sets-'));
const browser = await launch({firefox: true, downloads});

try {
  const page = await browser.newPage();
  await openGame(page, server.url);
  check((await stored(page))[0].startsWith('30\r\n'), 'Firefox starts the game on the shipped library');

  // Stage 1: K over J onto I.
  for (const cell of ['K', 'I']) { await clickCell(page, cell); await waitIdle(page); }
  check(await textOf(page, CTL.Label22) === 'クリア　おめでとう！', 'stage 1 is solved with clicks at the cells');
  await page.reload();
  await openGame(page, server.url);
  const you = [await textOf(page, CTL.Label15), await textOf(page, CTL.Label16), await textOf(page, CTL.Label17)];
  check(you.join(' ') === '1 1 K-I', `after a reload the window shows the record: YOU ${you.join(' / ')}`);

  // --- the records to a file and back -----------------------------------------
  const set = await storedSet(page);
  await menuItem(page, 'メニューオプション', 'メニュー記録保存');
  const saved = () => readdirSync(downloads).filter(n => !n.endsWith('.part'));
  for (let i = 0; i < 100 && saved().length < names.length; ++i) await new Promise(r => setTimeout(r, 100));
  for (const name of names) {
    let got;
    try { got = readFileSync(join(downloads, name), 'latin1'); } catch { fail(`${name} was not saved`); }
    check(got === set[name], `${name} is saved byte for byte as stored (${got.length} bytes)`);
  }
  await importSet(page, scratch, setOf(2));
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);
  const two = setOf(2);
  check((await stored(page)).every((text, k) => text === two[names[k]]), 'a set loaded replaces the stored files');
  await importSet(page, scratch, Object.fromEntries(names.map(n => [n, set[n]])));
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);
  check((await stored(page)).every((text, k) => text === set[names[k]]),
        'the files saved load back: the stored set is as it was saved');

  // --- offline -------------------------------------------------------------------
  await page.evaluate(() => navigator.serviceWorker.ready);
  server.offline = true;
  await page.reload();
  await openGame(page, server.url);
  await clickCell(page, 'K');
  await waitIdle(page);
  const picture = await page.$eval(`.client [data-ctl="${CTL.Image1}"][data-index="10"]`, e => e.dataset.picture);
  check(picture === 'art/pieces/05.png', `with the network off the page starts and plays (K: ${picture})`);
  server.offline = false;
} finally {
  await browser.close();
  server.close();
  rmSync(downloads, {recursive: true, force: true});
  rmSync(scratch, {recursive: true, force: true});
}
