// SPDX-License-Identifier: MIT
// The hint, redo, the keys, 選択を枠で示す and the accessible names in the
// page: following the hints solves stages at their optimum and keeps no
// record; the search leaves the page answering; every class of key does
// what its click does; a redo after undos puts the screen back; the option
// lasts across a reload; a screen reader finds the names.
//
//   node page_play_aids.mjs SITE_DIR
// VELTRIX_SHOTS=DIR saves the board with the option off and on as PNG.
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, MARK, closeBox, menuItem, openBox, textOf, waitIdle} from './page.mjs';
import {clickCell, crlf, freshBlock, importSet, stored} from './records.mjs';

const site = process.argv[2];
const shots = process.env.VELTRIX_SHOTS;
const data = join(fileURLToPath(new URL('.', import.meta.url)), '../../data');
// The shipped best-known records are the proven optima.
const optimum = readFileSync(join(data, 'BESTsample.txt'), 'latin1').split('\r\n').slice(1)
    .map(line => line.split(',').map(Number));

const server = await serve(site);
const browser = await launch();
const scratch = mkdtempSync(join(tmpdir(), 'veltrix-hint-'));

// Every control of the client area as drawn: text, shown, picture, marks.
const screen = page => page.$$eval('.client [data-ctl]', es => es.map(e =>
    [e.dataset.ctl, e.dataset.index, e.hidden, e.textContent, e.dataset.picture || '', e.dataset.marks || '0']
        .join('|')).join('\n'));
const marksOf = page => page.$$eval(`.client [data-ctl="${CTL.Image1}"]`, es => es.map(e => Number(e.dataset.marks || 0)));

async function press(page, key, ...modifiers) {
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(key);
  for (const m of modifiers.reverse()) await page.keyboard.up(m);
  await waitIdle(page);
}

async function goToStage(page, n) {
  await menuItem(page, 'メニューパズル', 'メニュー面選択');
  await page.waitForSelector('.modal input.entry');
  await page.type('.modal input.entry', String(n));
  await page.keyboard.press('Enter');  // the dialog takes Enter
  await waitIdle(page);
}

// Ctrl+H, then a click on the hinted landing cell, until the stage is
// solved; MOVEs counted as the game counts them, by the piece that jumps.
async function followHints(page) {
  let moves = 0, jumps = 0, last = -1;
  for (let step = 0; step < 40; ++step) {
    await press(page, 'h', 'Control');
    const marks = await marksOf(page);
    const from = marks.findIndex(m => m & MARK.selected), to = marks.findIndex(m => m & MARK.hint);
    if (from < 0 || to < 0) return {moves, jumps, failed: `no hint at step ${step} (${marks})`};
    if (from !== last) ++moves;
    ++jumps;
    last = to;
    await page.click(`.client [data-ctl="${CTL.Image1}"][data-index="${to}"]`);
    await waitIdle(page);
    if (await textOf(page, CTL.Label22) === 'クリア　おめでとう！') return {moves, jumps};
  }
  return {moves, jumps, failed: 'not solved after 40 hints'};
}

try {
  const page = await browser.newPage();
  await openGame(page, server.url);

  // --- the hint -------------------------------------------------------------
  const before = await stored(page);
  for (const stage of [1, 8]) {
    if (stage !== 1) await goToStage(page, stage);
    check(await textOf(page, CTL.Label1) === String(stage), `stage ${stage} is on the board`);
    const got = await followHints(page);
    const [moves, jumps] = optimum[stage - 1];
    check(!got.failed && got.moves === moves && got.jumps === jumps,
          `following the hints solves stage ${stage} at its optimum ${moves}/${jumps} ` +
          `(${got.moves}/${got.jumps}${got.failed ? ', ' + got.failed : ''})`);
    check(await textOf(page, CTL.Label23) === 'ヒントを使いました' && [null, ''].includes(await textOf(page, CTL.Label15)),
          `stage ${stage} hinted: the window says a hint was used and shows no record of the player's`);
  }
  check(JSON.stringify(await stored(page)) === JSON.stringify(before), 'the hinted solves wrote no file');

  // The hardest stage's search runs in the worker: the page keeps answering.
  await goToStage(page, 30);
  await page.evaluate(() => {
    window.longestGap = 0;
    let then = performance.now();
    window.gapTimer = setInterval(() => {
      const now = performance.now();
      window.longestGap = Math.max(window.longestGap, now - then);
      then = now;
    }, 5);
  });
  const searching = await page.evaluate(async () => {
    const start = performance.now();
    document.dispatchEvent(new KeyboardEvent('keydown', {key: 'h', ctrlKey: true}));
    const busy = document.body.classList.contains('searching');
    while (VX.busy) await new Promise(r => setTimeout(r, 5));
    clearInterval(window.gapTimer);
    return {busy, ms: performance.now() - start, gap: window.longestGap};
  });
  check((await marksOf(page)).some(m => m & MARK.hint), 'stage 30 gets a hint');
  check(searching.busy && searching.gap < 100,
        `the search shows a busy cursor and the page never stops for 100 ms ` +
        `(hint in ${searching.ms.toFixed(0)} ms, longest pause ${searching.gap.toFixed(0)} ms)`);

  // --- a key of each kind does what its click does --------------------------
  await goToStage(page, 8);
  const keyCases = [
    // [what, keys, what the window then shows]
    ['the letter K clicks cell K', [['k']], async () => (await marksOf(page))[10] & MARK.selected],
    ['Ctrl+Z takes the selection back', [['z', 'Control']], async () => !(await marksOf(page)).some(m => m & MARK.selected)],
    ['the first arrow shows the cursor on A', [['ArrowDown']], async () => (await marksOf(page))[0] & MARK.cursor],
    ['the arrows move it, stopping at the edges',
     [['ArrowUp'], ['ArrowLeft'], ['ArrowRight'], ['ArrowRight'], ['ArrowDown'], ['ArrowDown']],
     async () => (await marksOf(page))[10] & MARK.cursor],
    ['Space clicks the cell under the cursor', [['Space']], async () => (await marksOf(page))[10] & MARK.selected],
    ['Backspace takes it back', [['Backspace']], async () => !(await marksOf(page)).some(m => m & MARK.selected)],
    ['Enter clicks it too', [['Enter']], async () => (await marksOf(page))[10] & MARK.selected],
    ['Ctrl+Y redoes the selection taken back', [['Backspace'], ['y', 'Control']],
     async () => (await marksOf(page))[10] & MARK.selected],
    ['Ctrl+R restarts', [['r', 'Control']], async () => !(await marksOf(page)).some(m => m & MARK.selected)],
    ['Page Down is NEXT', [['PageDown']], async () => await textOf(page, CTL.Label1) === '9'],
    ['Page Up is BACK', [['PageUp']], async () => await textOf(page, CTL.Label1) === '8'],
    ['F10 and Down open the menu bar', [['F10'], ['ArrowDown']], () => page.$('.menu.open')],
    ['Escape twice closes it and leaves the bar', [['Escape'], ['Escape']], async () => !(await page.$('.menu.open'))],
  ];
  for (const [what, keys, shows] of keyCases) {
    for (const [key, ...modifiers] of keys) await press(page, key, ...modifiers);
    check(await shows(), what);
  }
  // A box takes Escape.
  await menuItem(page, 'メニューヘルプ', 'メニューバージョン');
  await page.waitForSelector('.modal');
  await page.keyboard.press('Escape');
  await waitIdle(page);
  check(await openBox(page) === null, 'the version box closes on Escape');

  // --- redo: undo k, then redo k, and the screen is as it was ----------------
  for (let k = 0; k < 3; ++k) {
    await press(page, 'h', 'Control');
    const to = (await marksOf(page)).findIndex(m => m & MARK.hint);
    await page.click(`.client [data-ctl="${CTL.Image1}"][data-index="${to}"]`);
    await waitIdle(page);
  }
  await press(page, 'ArrowDown');  // the cursor is part of the screen too
  const played = await screen(page);
  for (let k = 0; k < 3; ++k) await press(page, 'z', 'Control');
  check(await screen(page) !== played, 'three undos change the screen');
  await press(page, 'y', 'Control');
  await press(page, 'y', 'Control');
  await press(page, 'z', 'Shift', 'Control');  // Ctrl+Shift+Z is redo as well
  check(await screen(page) === played, 'three redos put back every control as it was');

  // --- 選択を枠で示す, across a reload ------------------------------------------
  const checked = () => page.$eval('.menu-item[data-name="メニュー枠表示"]', e => e.getAttribute('aria-checked'));
  await page.reload();  // no cursor
  await openGame(page, server.url);
  await press(page, 'k');
  const glass = () => page.$eval('.client canvas.marks', e => !e.hidden).catch(() => false);
  check(await checked() === 'false' && !(await glass()), 'the option is off at first: nothing lies over the board');
  if (shots) await (await page.$('.client')).screenshot({path: join(shots, 'page-option-off.png')});
  await menuItem(page, 'メニューオプション', 'メニュー枠表示');
  await waitIdle(page);
  check(await checked() === 'true' && (await marksOf(page))[10] === (MARK.selected | MARK.framed) && await glass(),
        'on, the selected piece is framed');
  if (shots) await (await page.$('.client')).screenshot({path: join(shots, 'page-option-on.png')});
  await page.reload();
  await openGame(page, server.url);
  await press(page, 'k');
  check(await checked() === 'true' && (await marksOf(page))[10] === (MARK.selected | MARK.framed), 'the option is still on after a reload');
  await menuItem(page, 'メニューオプション', 'メニュー枠表示');
  await waitIdle(page);
  await page.reload();
  await openGame(page, server.url);
  await press(page, 'k');
  check(await checked() === 'false' && (await marksOf(page))[10] === MARK.selected, 'and off after it is turned off and reloaded');

  // --- what a screen reader reads --------------------------------------------
  // The tree a screen reader gets, with the パズル menu open.
  await press(page, 'F10');
  await press(page, 'ArrowDown');
  const cdp = await page.createCDPSession();
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  const found = new Set(nodes.filter(n => n.name && n.name.value && !n.ignored)
      .map(n => n.role.value + ' ' + n.name.value));
  const want = ['button A：空き', 'button K：表（選択中）', 'button J：裏', 'button I：空き（着地点）', 'note 第1問',
                'note 難易度：星1', 'note BEST MOVE：1', 'note BEST JUMP：1', 'note ジャンプ数：0',
                'button １手戻し', 'menuitem ヒント Ctrl+H', 'menuitem １手進め Ctrl+Y'];
  const missing = want.filter(n => !found.has(n));
  if (missing.length) console.log([...found].join(' / '));
  check(missing.length === 0, `the screen reader reads the board, counters and menus (missing: ${missing.join(', ') || 'none'})`);
  await press(page, 'Escape');
  await press(page, 'Escape');

  // --- from a position with no solution the hint says so ----------------------
  await importSet(page, scratch, {  // one face-down piece, which nothing can jump
    'MENsample.txt': crlf(['1', '1', '1,0,0,0', '0,0,0,0', '0,0,0,0', '0,0,0,0']),
    'BESTsample.txt': crlf(['1', '99,99']),
    'DATAsample.txt': crlf(['0', ...freshBlock()]),
  });
  await page.waitForNavigation({timeout: 10000});
  // The game's start still waits on the browser when the key comes, and the
  // hint's answer comes after the browser's: the hint must wait its turn and
  // get its own answer, not the start's.
  await page.evaluateOnNewDocument(() => {
    const persisted = navigator.storage.persisted.bind(navigator.storage);
    navigator.storage.persisted = () => new Promise(done => setTimeout(done, 500)).then(persisted);
    const Real = Worker;
    globalThis.Worker = class extends Real {
      set onmessage(take) { super.onmessage = ev => setTimeout(() => take(ev), 1500); }
    };
  });
  await openGame(page, server.url);
  await page.keyboard.down('Control');
  await page.keyboard.press('h');
  await page.keyboard.up('Control');
  await page.waitForSelector('.modal', {timeout: 10000});
  const none = await openBox(page);
  // A lone piece never moves: the stage itself has no solution.
  check(none === 'VELTRIX×この面はスタートから解けませんOK',
        `with no solution the hint says the stage has none: ${none.replace(/\s+/g, ' ')}`);
  await closeBox(page);
  await waitIdle(page);

  // --- a hint that cannot be had says why ---------------------------------------
  // Stage 2 is solved in two jumps (A-I, B-L) beside a pair that jumps to and fro.
  await importSet(page, scratch, {
    'MENsample.txt': crlf(['2', '1', '1,0,0,0', '0,0,0,0', '0,0,0,0', '0,0,0,0',
                           '1', '2,2,0,0', '1,0,1,0', '0,0,0,0', '0,0,0,0']),
    'BESTsample.txt': crlf(['2', '99,99', '2,2']),
    'DATAsample.txt': crlf(['0', ...freshBlock(), ...freshBlock()]),
  });
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);
  await waitIdle(page);
  const noHints = [
    ['the jumps left are too few', async () => {
      await page.click(`.client [data-ctl="${CTL.Label6}"]`);  // NEXT: stage 2
      await waitIdle(page);
      for (let k = 0; k < 49; ++k)
        for (const cell of 'ACCA') { await clickCell(page, cell); await waitIdle(page); }
      check((await textOf(page, CTL.Label20)).trim() === '98', 'one jump is left before the limit');
    }, 'ここからは残りのジャンプ数では解けません\n\n１手戻しかやり直しをして下さい'],
    ["the hint's worker would not start", async () => {
      await page.reload();
      await openGame(page, server.url);
      await waitIdle(page);
      await page.evaluate(() => {  // as a worker whose script cannot be loaded, once
        const Real = window.Worker;
        window.Worker = class {
          constructor() { window.Worker = Real; setTimeout(() => this.onerror(new Event('error'))); }
          postMessage() {}
          terminate() {}
        };
      });
    }, 'ヒントを探せませんでした\n\nもう一度お試し下さい'],
  ];
  for (const [why, before, told] of noHints) {
    await before();
    await menuItem(page, 'メニューパズル', 'メニューヒント');
    await page.waitForSelector('.modal', {timeout: 10000});
    const box = await openBox(page);
    check(box === `VELTRIX×${told}OK`, `when ${why} the hint says so: ${box.replace(/\s+/g, ' ')}`);
    await closeBox(page);
    await waitIdle(page);
  }
  // The worker that would not start is let go: the next hint gets one that
  // searches (stage 1, after the reload, is the lone piece).
  await menuItem(page, 'メニューパズル', 'メニューヒント');
  await page.waitForSelector('.modal', {timeout: 10000});
  const again = await openBox(page);
  check(again === 'VELTRIX×この面はスタートから解けませんOK',
        `after a worker that would not start the next hint is searched: ${again.replace(/\s+/g, ' ')}`);
  await closeBox(page);
  await waitIdle(page);
} finally {
  await browser.close();
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
