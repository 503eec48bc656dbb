// SPDX-License-Identifier: MIT
// The overview, new stages, stage links and the editor's figures in the
// page: the standings against the optimum the worker finds, laid out for a
// desktop and a phone, chosen by keys; a new stage of five stars; a stage
// by its #stage= link, asked about; a bad link refused; the editor's
// figures, its question, its code copied as a link and pasted in; the hint
// on a stage that cannot be solved.
//
//   node page_overview.mjs SITE_DIR
// VELTRIX_SHOTS=DIR saves the overview (desktop and phone) and the editor.
import {join} from 'node:path';
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, menuItem, textOf, waitIdle} from './page.mjs';
import {stored} from './records.mjs';

const site = process.argv[2];
const shots = process.env.VELTRIX_SHOTS;
const server = await serve(site);
const browser = await launch();
const shot = async (page, name) => { if (shots) await page.screenshot({path: join(shots, name + '.png')}); };

const cell = (page, letter) => page.click(`.client [data-ctl="${CTL.Image1}"][data-index="${letter.charCodeAt(0) - 65}"]`);
// The text of the box that is open (a message or a question), once there is one.
async function boxText(page) {
  await page.waitForSelector('.modal .message', {timeout: 10000});
  return page.$eval('.modal .message', e => e.textContent);
}
async function key(page, name) {
  await page.keyboard.press(name);
}
const cards = page => page.$$eval('.overview .card', cs => cs.map(c => c.getAttribute('aria-label')));
const focused = page => page.evaluate(() => document.activeElement && document.activeElement.dataset.stage);

try {
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(server.url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write',
                                                                    'clipboard-sanitized-write']);
  const page = await browser.newPage();
  await openGame(page, server.url);

  // Stage 1 (0000000001200000: K over J onto I) solved at its optimum.
  await cell(page, 'K');
  await cell(page, 'I');
  await waitIdle(page);
  check(await textOf(page, CTL.Label22) === 'クリア　おめでとう！', 'stage 1 is solved');

  // --- the overview ---------------------------------------------------------
  const files = await stored(page);
  await menuItem(page, 'メニューパズル', 'メニュー一覧');
  await page.waitForFunction(() => document.querySelectorAll('.overview .card').length === 30, {timeout: 10000});
  check(await page.$eval('.overview .counts', e => e.children[0].textContent) === '1 / 30 面クリア',
        'the overview counts the stages solved');
  await page.waitForFunction(() => document.querySelector('.overview .card').getAttribute('aria-label') ===
                                   '第1問 ★ 最短でクリア', {timeout: 10000});
  check(await page.$eval('.overview .counts', e => e.children[1].textContent) === '最短クリア 1 面',
        'the worker finds stage 1 solved at its optimum');
  check((await cards(page))[29] === '第30問 ★★★★★ 未クリア', 'every stage is a card, read with its standing');
  check(await focused(page) === '1', 'the stage on the board has the focus');
  await shot(page, 'overview-desktop');
  await page.setViewport({width: 360, height: 740});
  const phone = await page.$eval('.overview .box', b => {
    const r = b.getBoundingClientRect(), cs = [...document.querySelectorAll('.overview .card')];
    return {right: r.right, bottom: r.bottom, columns: cs.filter(c => c.offsetTop === cs[0].offsetTop).length};
  });
  check(phone.right <= 360 && phone.bottom <= 740 && phone.columns >= 3,
        `on a phone the overview fills the screen, ${phone.columns} cards a row (${JSON.stringify(phone)})`);
  await shot(page, 'overview-phone');
  await page.setViewport({width: 800, height: 700});
  await key(page, 'ArrowRight');
  await key(page, 'ArrowRight');
  check(await focused(page) === '3', 'the arrows go from stage to stage');
  check(JSON.stringify(await stored(page)) === JSON.stringify(files), 'opening the overview writes nothing');
  await key(page, 'Enter');
  await page.waitForFunction(() => !document.querySelector('.overview'));
  await waitIdle(page);
  check(await textOf(page, CTL.Label1) === '3', 'Return starts the stage chosen');

  // --- a new stage of five stars --------------------------------------------
  await menuItem(page, 'メニューパズル', 'メニュー新しい面');
  await page.waitForSelector('.modal input[type="radio"]');
  check(await page.$$eval('.modal input[type="radio"]', os => os.map(o => o.getAttribute('aria-label')).join()) ===
        '星1,星2,星3,星4,星5', 'the five difficulties are named for a screen reader');
  await page.click('.modal .option:nth-of-type(5) input');
  const asked = Date.now();
  await key(page, 'Enter');
  await page.waitForFunction(t => document.querySelector(t).textContent.trim() === '31',
                             {timeout: 10000}, `.client [data-ctl="${CTL.Label1}"][data-index="0"]`);
  await waitIdle(page);
  const took = Date.now() - asked;
  check(await textOf(page, CTL.Label8) === '★★★★★' && Number(await textOf(page, CTL.Label12)) >= 15,
        `a new stage of five stars is added and started with its optimum as BEST, in ${took} ms`);

  // --- deleting it from the overview ----------------------------------------
  await menuItem(page, 'メニューパズル', 'メニュー一覧');
  await page.waitForFunction(() => document.querySelectorAll('.overview .card').length === 31);
  await key(page, 'End');
  await key(page, 'Delete');
  check(await boxText(page) === '第31問を記録ごと削除しますか？', 'deleting asks first');
  await key(page, 'Enter');
  await page.waitForFunction(() => document.querySelectorAll('.overview .card').length === 30, {timeout: 10000});
  await key(page, 'Escape');
  await page.waitForFunction(() => !document.querySelector('.overview'));
  await waitIdle(page);
  check((await stored(page))[0].startsWith('30\r\n'), 'the deleted stage is gone from the stored library');

  // --- a stage by its link ----------------------------------------------------
  // F, G and I face-down: 2 MOVEs 3 JUMPs (I-CK, F-P), one star.
  await page.goto('about:blank');
  await openGame(page, server.url + '#stage=0000011010000000');
  check(await boxText(page) === 'この面をライブラリに追加しますか？', 'a stage link asks first');
  check(!(await page.evaluate(() => location.hash)), 'the address keeps no link to ask again');
  await key(page, 'Enter');
  await page.waitForFunction(() => !document.querySelector('.modal'));
  await waitIdle(page);
  check(await textOf(page, CTL.Label1) === '31' && await textOf(page, CTL.Label12) === '2' &&
        await textOf(page, CTL.Label13) === '3' && await textOf(page, CTL.Label8) === '★',
        'Return adds it with its proven optimum 2/3 and the stars it earns');
  // A link to a stage the library holds, turned a quarter round, starts it.
  await page.evaluate(() => { location.hash = '#stage=0000010002000000'; });
  await page.waitForFunction(t => document.querySelector(t).textContent.trim() === '1',
                             {timeout: 10000}, `.client [data-ctl="${CTL.Label1}"][data-index="0"]`);
  check(!(await page.$('.modal')), 'a link to a stage the library holds starts it, unasked');
  const before = await stored(page);
  await page.evaluate(() => { location.hash = '#stage=00000010002'; });
  check(await boxText(page) === '面コードは 0 から 2 の数字 16 文字です', 'a bad link is refused with a message');
  await key(page, 'Enter');
  await waitIdle(page);
  check(JSON.stringify(await stored(page)) === JSON.stringify(before), 'and nothing changes');

  // --- a search whose worker dies --------------------------------------------
  // The first worker dies on its first job (as one out of memory does); the
  // player is told, and the same link asked again gets a new worker.
  const {identifier} = await page.evaluateOnNewDocument(() => {
    const Real = window.Worker;
    let first = true;
    window.Worker = function (url) {
      if (!first) return new Real(url);
      first = false;
      const dead = {terminate() {}, postMessage() { setTimeout(() => dead.onerror(new Event('error'))); }};
      return dead;
    };
  });
  await page.goto('about:blank');
  await openGame(page, server.url + '#stage=0010012000100000');
  check(await boxText(page) === '解を探せませんでした\n\nもう一度お試し下さい',
        'a search whose worker dies says so');
  await key(page, 'Enter');
  await page.waitForFunction(() => !document.querySelector('.modal'));
  await waitIdle(page);
  check(JSON.stringify(await stored(page)) === JSON.stringify(before), 'and adds nothing');
  await page.evaluate(() => { location.hash = '#stage=0010012000100000'; });
  check(await boxText(page) === 'この面をライブラリに追加しますか？', 'asked again, a new worker searches it');
  await key(page, 'Escape');
  await page.waitForFunction(() => !document.querySelector('.modal'));
  await waitIdle(page);
  await page.removeScriptToEvaluateOnNewDocument(identifier);

  // --- the editor's figures ----------------------------------------------------
  await menuItem(page, 'メニューオプション', 'メニューエディタ');
  await waitIdle(page);
  await cell(page, 'F');
  await cell(page, 'G');
  await page.waitForFunction(t => document.querySelector(t).textContent.trim() === '解けません',
                             {timeout: 10000}, `.client [data-ctl="${CTL.Label25}"][data-index="0"]`);
  await page.click(`.client [data-ctl="${CTL.Command1}"]`);
  check(await boxText(page) === 'この面は解けません。それでも追加しますか？', "OK on a stage that cannot be solved asks");
  await key(page, 'Escape');
  await waitIdle(page);
  check(await textOf(page, CTL.Label28) === '面コード 0000011000000000', 'Escape goes back to the drawing');
  await page.keyboard.down('Control');
  await page.keyboard.press('c');
  await page.keyboard.up('Control');
  await waitIdle(page);
  check(await page.evaluate(() => navigator.clipboard.readText()) === server.url + '#stage=0000011000000000',
        'Ctrl+C copies a link to the drawing');
  // Pasted: as the browser hands on Ctrl+V, and as the page reads the clipboard.
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '0000000001200000');
    document.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true}));
  });
  await page.waitForFunction(t => document.querySelector(t).textContent.trim() === '最短 1 MOVE・1 JUMP',
                             {timeout: 10000}, `.client [data-ctl="${CTL.Label26}"][data-index="0"]`);
  check(await textOf(page, CTL.Label27) === '難易度の目安 ★' && await textOf(page, CTL.Label25) === '解けます',
        'a code pasted in is drawn, its figures found');
  await shot(page, 'editor-figures');

  // --- the hint on a stage that has no solution -------------------------------
  await page.evaluate(() => navigator.clipboard.writeText('0000011000000000'));
  await page.keyboard.down('Control');
  await page.keyboard.press('v');
  await page.keyboard.up('Control');
  await page.waitForFunction(t => document.querySelector(t).textContent.trim() === '解けません',
                             {timeout: 10000}, `.client [data-ctl="${CTL.Label25}"][data-index="0"]`);
  await page.click(`.client [data-ctl="${CTL.Command1}"]`);
  await boxText(page);
  await key(page, 'Enter');  // added all the same
  await page.waitForFunction(() => !document.querySelector('.modal'));
  await waitIdle(page);
  await page.keyboard.down('Control');
  await page.keyboard.press('h');
  await page.keyboard.up('Control');
  check(await boxText(page) === 'この面はスタートから解けません', 'the hint says the stage itself cannot be solved');
  await key(page, 'Enter');
} finally {
  await browser.close();
  server.close();
}
