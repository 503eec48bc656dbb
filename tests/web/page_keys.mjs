// SPDX-License-Identifier: MIT
// The board's keys, the page's beside the desktop's: the window test
// pressed every key of the contract's table in order, in play and then in
// the editor, then took the cursor round the board's four edges, and wrote
// after each the cells' marks and accessible names,
// the stage and jump counters and the text of any box the key opened. The
// page plays the same keys on the same library and must write the same
// lines, so a key either front end binds otherwise, a mark bit or a name
// they read otherwise, fails here and not only in a picture.
//
//   node page_keys.mjs SITE_DIR TRACE_DIR
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, fail, launch, openGame, serve} from './lib.mjs';
import {BOARD_KEYS, CTL, menuItem, waitIdle} from './page.mjs';
import {importSet, names} from './records.mjs';

const [site, traceDir] = process.argv.slice(2);
const desktop = readFileSync(join(traceDir, 'keys.trace'), 'utf8').split('\n').filter(l => l);
const server = await serve(site);
const browser = await launch();
const scratch = mkdtempSync(join(tmpdir(), 'veltrix-keys-'));

// The portable names of the table as the browser's keys.
const browserKey = {Left: 'ArrowLeft', Right: 'ArrowRight', Up: 'ArrowUp', Down: 'ArrowDown', Space: 'Space',
                    Return: 'Enter', Enter: 'NumpadEnter', PgUp: 'PageUp', PgDown: 'PageDown'};
const keyOf = key => (/^[A-Z]$/.test(key) ? key.toLowerCase() : /^Ctrl\+[A-Z]$/.test(key) ? key : browserKey[key]);
async function press(page, key) {
  const name = keyOf(key);
  if (!name.startsWith('Ctrl+')) { await page.keyboard.press(name); return; }
  await page.keyboard.down('Control');
  await page.keyboard.press(name.slice(5).toLowerCase());
  await page.keyboard.up('Control');
  // Where the browser makes no paste of Ctrl+V, the page reads the
  // clipboard a moment later.
  await page.evaluate(() => new Promise(done => setTimeout(done, 0)));
}

// One line as the window test writes it.
async function step(page, key) {
  let box = '';
  if (await page.$('.modal')) {
    box = await page.$eval('.modal .message', e => e.textContent);
    await page.click('.modal .push');
    await waitIdle(page);
  }
  const state = await page.evaluate(ctl => {
    const at = (c, i) => document.querySelector(`.client [data-ctl="${c}"][data-index="${i}"]`);
    const cells = [];
    for (let i = 0; i < 16; ++i) cells.push(`${at(ctl.Image1, i).dataset.marks || 0}:${at(ctl.Image1, i).getAttribute('aria-label')}`);
    return [...cells, at(ctl.Label1, 0).textContent.trim(), at(ctl.Label20, 0).textContent.trim()];
  }, CTL);
  return [key, ...state, box.replace(/\n/g, '\\n')].join('\t');
}

try {
  const missing = BOARD_KEYS.map(b => b.key).filter(k => !keyOf(k));
  if (missing.length) fail(`this test does not know how to press ${missing.join(', ')}: teach it`);
  // Ctrl+C and Ctrl+V hand a stage's code on through the clipboard.
  await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
                                                           ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await browser.newPage();
  await openGame(page, server.url);
  await importSet(page, scratch, Object.fromEntries(names.map(n => [n, readFileSync(join(traceDir, n), 'latin1')])));
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);
  const lines = [];
  for (const editor of [false, true]) {
    if (editor) {
      await menuItem(page, 'メニューオプション', 'メニューエディタ');
      await waitIdle(page);
    }
    for (const {key} of BOARD_KEYS) {
      await press(page, key);
      // Done, or waiting in a box.
      await page.waitForFunction(() => !VX.busy || document.querySelector('.modal'), {timeout: 10000});
      lines.push(await step(page, key));
    }
  }
  // Then round the board's four edges, each arrow pressed past its edge.
  for (const action of ['cursorUp', 'cursorLeft', 'cursorRight', 'cursorDown', 'cursorLeft', 'cursorUp']) {
    const {key} = BOARD_KEYS.find(b => b.action === action);
    for (let k = 0; k < 5; ++k) { await press(page, key); await waitIdle(page); }
    lines.push(await step(page, `${key}*5`));
  }
  check(desktop.length === lines.length, `both pressed the ${lines.length} keys (${desktop.length} on the desktop)`);
  const first = lines.findIndex((line, k) => line !== desktop[k]);
  check(first < 0, first < 0 ? 'after every key the page shows what the desktop shows'
                             : `after key ${first + 1} they differ:\n  desktop ${desktop[first]}\n  page    ${lines[first]}`);
} finally {
  await browser.close();
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
