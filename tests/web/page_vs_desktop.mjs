// SPDX-License-Identifier: MIT
// The page beside the desktop game in the same run: the start-up window
// (pictures and backgrounds pixel for pixel, texts within a tolerance),
// then stage 1 solved with real clicks at the cells, a reload that shows
// the record, and the backup the page downloads, whose three files must equal
// byte for byte what the desktop wrote after the same clicks.
//
//   node page_vs_desktop.mjs SITE_DIR DESKTOP_PNG DESKTOP_DIR CLICKS MOVES JUMPS FIRST_MOVE
//
// CLICKS: the cells clicked on the desktop ("K I"); MOVES, JUMPS and
// FIRST_MOVE: the record they make.
import {mkdtempSync, readFileSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, fail, launch, openGame, serve} from './lib.mjs';
import {CTL, boxes, cellCentre, compareImages, menuItem, textOf, waitIdle} from './page.mjs';
import {unzip} from './records.mjs';

const [site, desktopPng, desktopDir, clicks, moves, jumps, firstMove] = process.argv.slice(2);
const server = await serve(site);
const browser = await launch();
const downloads = mkdtempSync(join(tmpdir(), 'veltrix-downloads-'));
try {
  const page = await browser.newPage();
  await openGame(page, server.url);

  // --- the start-up window -------------------------------------------------
  const client = await page.$('.client');
  const shot = await client.screenshot({encoding: 'base64'});
  const result = await compareImages(browser, readFileSync(desktopPng).toString('base64'), shot,
                                     await boxes(page));
  if (result.pictureDiffs) console.log('first picture pixels that differ (x,y, desktop rgb, page rgb): ' + result.firstDiffs.join(' | '));
  check(result.size === 'same', `the client area is the desktop's size (${result.size})`);
  check(result.pictureDiffs === 0, `the ${result.pictures} cell pictures match pixel for pixel ` +
        `(${result.pictureDiffs} pixels differ)`);
  check(result.groundDiffs === 0, `the background matches pixel for pixel outside the texts ` +
        `(${result.groundDiffs} of ${result.groundPixels} pixels differ)`);
  const off = result.texts.filter(t => t.offBy > 3);
  if (off.length) for (const t of result.texts) console.log(`${t.id} ${t.text}: desktop ${t.desktop}, page ${t.page}`);
  check(off.length === 0, `every text's ink lies within 3 pixels of the desktop's ` +
        `(${off.map(t => t.id + ' by ' + t.offBy).join(', ') || 'all within'})`);

  // --- stage 1 solved with clicks at the cells -------------------------------
  for (const cell of clicks.split(' ')) {
    const {x, y} = await cellCentre(page, cell);
    await page.mouse.click(x, y);
    await waitIdle(page);
  }
  check(await textOf(page, CTL.Label22) === 'クリア　おめでとう！', 'stage 1 is solved and the window says so');

  await page.reload();
  await openGame(page, server.url);
  const you = [await textOf(page, CTL.Label15), await textOf(page, CTL.Label16), await textOf(page, CTL.Label17)];
  check(you[0] === moves && you[1] === jumps && you[2] === firstMove,
        `after a reload the window shows the record: YOU ${you.join(' / ')}`);

  // --- the files, downloaded ------------------------------------------------
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await page.evaluate(() => { delete window.showSaveFilePicker; });  // the download, not the picker
  await menuItem(page, 'メニューオプション', 'メニュー記録保存');
  const zips = () => readdirSync(downloads).filter(n => n.endsWith('.zip'));
  for (let i = 0; i < 100 && !zips().length; ++i) await new Promise(r => setTimeout(r, 100));
  if (!zips().length) fail('no backup was downloaded');
  const inside = unzip(join(downloads, zips()[0]));
  for (const name of ['MENsample.txt', 'BESTsample.txt', 'DATAsample.txt']) {
    const want = readFileSync(join(desktopDir, name), 'latin1');
    check(inside[name] === want, `${name} in the backup is byte for byte what the desktop wrote (${want.length} bytes)`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(downloads, {recursive: true, force: true});
}
