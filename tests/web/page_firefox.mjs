// SPDX-License-Identifier: MIT
// The page in Firefox ESR, driven over WebDriver BiDi: it starts, its texts
// are as bold as in Chromium, stage 1 is
// solved with clicks at the cells, a reload shows the record, the records
// saved to a file load back, and with the network off the page starts
// from its service worker.
//
//   node page_firefox.mjs SITE_DIR
import {mkdtempSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, fail, findProgram, launch, openGame, serve, SKIP} from './lib.mjs';
import {CTL, menuItem, textOf, waitIdle} from './page.mjs';
import {choose, clickCell, importSet, names, setOf, stored, storedSet, unzip} from './records.mjs';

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

  // --- the synthetic bold: as much ink as Chromium's -------------------------------
  // Each text's ink: how far its pixels lie from the ground, summed, in a
  // screenshot of its box; the same texts in headless Chromium.
  const labels = ['Label3', 'Label4', 'Label9', 'Label10'];  // 第, 問, MOVE, JUMP
  const inkOf = async tab => {
    const inks = [];
    for (const name of labels) {
      const shot = await (await tab.$(`.client [data-ctl="${CTL[name]}"][data-index="0"]`)).screenshot({encoding: 'base64'});
      inks.push(await tab.evaluate(async b64 => {
        const image = await createImageBitmap(new Blob([Uint8Array.from(atob(b64), c => c.charCodeAt(0))]));
        const c = new OffscreenCanvas(image.width, image.height);
        const g = c.getContext('2d');
        g.drawImage(image, 0, 0);
        const d = g.getImageData(0, 0, image.width, image.height).data;
        let ink = 0;
        for (let i = 0; i < d.length; i += 4)
          ink += (Math.abs(d[i] - d[0]) + Math.abs(d[i + 1] - d[1]) + Math.abs(d[i + 2] - d[2])) / 765;
        return ink;
      }, shot));
    }
    return inks;
  };
  const chromium = await launch();
  let reference;
  try {
    const tab = await chromium.newPage();
    await openGame(tab, server.url);
    reference = await inkOf(tab);
  } finally {
    await chromium.close();
  }
  const ink = await inkOf(page);
  const ratios = ink.map((v, k) => v / reference[k]);
  check(ratios.every(r => Math.abs(r - 1) <= 0.05),
        `the texts' synthetic bold has Chromium's weight within 5 % (第 問 MOVE JUMP: ` +
        `${ratios.map(r => (100 * r).toFixed(1) + ' %').join(', ')})`);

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
  const zips = () => readdirSync(downloads).filter(n => n.endsWith('.zip'));
  for (let i = 0; i < 100 && !zips().length; ++i) await new Promise(r => setTimeout(r, 100));
  if (!zips().length) fail('no backup was saved');
  const backup = join(downloads, zips()[0]);
  const inside = unzip(backup);
  check(names.every(n => inside[n] === set[n]), `the backup ${zips()[0]} holds the three stored files byte for byte`);
  await Promise.all([page.waitForNavigation({timeout: 10000}), importSet(page, scratch, setOf(2))]);
  await openGame(page, server.url);
  const two = setOf(2);
  check((await stored(page)).every((text, k) => text === two[names[k]]), 'a set loaded replaces the stored files');
  await Promise.all([page.waitForNavigation({timeout: 10000}), choose(page, [backup])]);
  await openGame(page, server.url);
  check((await stored(page)).every((text, k) => text === set[names[k]]),
        'the backup loads back: the stored set is as it was saved');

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
