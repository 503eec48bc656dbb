// SPDX-License-Identifier: MIT
// The page's storage and start: the shipped library is recorded with the
// game's version; it starts and plays with the network off; a save the
// browser refuses, or one that cannot read the stored set afresh, is told
// while play goes on and the stored files stay; a stored set the game
// cannot read has a way out, which waits for the other tabs' saves; a trap
// in the WebAssembly ends the game with a report; a new version takes over
// whole, and a browser that cannot run the game says so.
//
//   node page_storage.mjs SITE_DIR VERSION
import {createHash} from 'node:crypto';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, closeBox, openBox, textOf, waitIdle} from './page.mjs';
import {clickCell, importSet, setOf, stored, storedAfresh, storedSet} from './records.mjs';

const [site, gameVersion] = process.argv.slice(2);
const shots = process.env.VELTRIX_SHOTS;  // a folder for the screenshots, if set
const server = await serve(site);
const browser = await launch();
const scratch = mkdtempSync(join(tmpdir(), 'veltrix-sets-'));

try {
  const page = await browser.newPage();
  await openGame(page, server.url);
  const shipped = await stored(page);
  const recorded = (await storedSet(page))['SHIPPEDsample.txt'].split('\r\n');
  check(recorded[1] === gameVersion, `the stored set records the game's version ${gameVersion} (${recorded[1]})`);
  const full = setOf(1);
  await importSet(page, scratch, full);
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);

  // --- offline, from the service worker --------------------------------------
  await page.evaluate(() => navigator.serviceWorker.ready);
  server.offline = true;
  await page.reload();
  await openGame(page, server.url);
  const pictureOfA = () => page.$eval(`.client [data-ctl="${CTL.Image1}"][data-index="0"]`, e => e.dataset.picture);
  const unselected = await pictureOfA();
  await clickCell(page, 'A');
  await waitIdle(page);
  const selected = await pictureOfA();
  check(unselected === 'art/pieces/03.png' && selected === 'art/pieces/05.png',
        `with the network off the page starts and plays (A: ${unselected}, selected ${selected})`);
  server.offline = false;

  // --- storage that refuses the save ----------------------------------------
  // Chromium's quota override (DevTools) does not reach IndexedDB in
  // headless mode, so the page's IndexedDB aborts every write as a full
  // disk would.
  // Stage 1 of the set of 100: A over B onto C, on over G onto K, A-CK.
  const before = await stored(page);
  await page.evaluate(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      const request = put.apply(this, args);
      this.transaction.abort();
      return request;
    };
  });
  for (const cell of ['A', 'C', 'C']) { await clickCell(page, cell); await waitIdle(page); }
  await clickCell(page, 'K');
  await page.waitForSelector('.modal', {timeout: 15000});
  const told = await openBox(page);
  check(told === 'VELTRIX×記録をブラウザに保存できませんでした。保存済みの記録は元のままです。' +
                 'このままプレイを続けられます。\n\n（IndexedDB）OK',
        `a refused save is told: ${told.replace(/\s+/g, ' ')}`);
  // A solve saves its files as one set: one refusal, told once.
  await closeBox(page);
  await waitIdle(page);
  check(await page.$('.modal') === null, 'the refused save of a solve is told once');
  check(await textOf(page, CTL.Label22) === 'クリア　おめでとう！', 'play goes on: the solve is shown');
  check((await storedAfresh(page, server.url)).every((text, k) => text === before[k]),
        'the stored files load as they were before the refused save');

  // --- a save that cannot read the stored set afresh stores nothing -----------
  // Merged with the files as this tab last read them, it would store them
  // over what another tab saved since.
  await page.evaluate(() => {
    const get = IDBObjectStore.prototype.get;
    IDBObjectStore.prototype.get = function (...args) {
      const request = get.apply(this, args);
      this.transaction.abort();
      return request;
    };
  });
  for (const cell of ['A', 'C', 'C']) { await clickCell(page, cell); await waitIdle(page); }
  await clickCell(page, 'K');
  await page.waitForSelector('.modal', {timeout: 15000});
  const unread = await openBox(page);
  check(unread === 'VELTRIX×記録をブラウザに保存できませんでした。保存済みの記録は元のままです。' +
                   'このままプレイを続けられます。\n\n（IndexedDB）OK',
        `a save whose re-read fails is told as a refused save: ${unread.replace(/\s+/g, ' ')}`);
  await closeBox(page);
  await waitIdle(page);
  check(await textOf(page, CTL.Label22) === 'クリア　おめでとう！', 'play goes on after the failed re-read');
  check((await storedAfresh(page, server.url)).every((text, k) => text === before[k]),
        'the save whose re-read failed stored nothing');

  // --- a stored set the game cannot read: the way out -----------------------
  await page.evaluate(() => new Promise(done => {
    const request = indexedDB.open('veltrix', 1);
    request.onsuccess = () => {
      const tx = request.result.transaction('records', 'readwrite');
      const text = t => new TextEncoder().encode(t);
      tx.objectStore('records').put({'MENsample.txt': text('x\r\n'), 'BESTsample.txt': text('0\r\n'),
                                     'DATAsample.txt': text('0\r\n')}, 'files');
      tx.oncomplete = done;
    };
  }));
  await page.reload();
  await page.waitForSelector('.modal', {timeout: 10000});
  const fatal = await openBox(page);
  check(fatal.includes('MENsample.txt'), `a stored set the game cannot read is reported: ${fatal.replace(/\s+/g, ' ')}`);
  await closeBox(page);
  await page.waitForSelector('.ended button', {timeout: 15000});
  const buttons = await page.$$('.ended button');
  // Another tab's save holds the tabs' lock: the stored set is deleted only
  // once it is let go.
  const other = await browser.newPage();
  await other.goto(server.url + 'manifest.webmanifest');
  await other.evaluate(() => new Promise(held => navigator.locks.request('veltrix-records', () => {
    held();
    return new Promise(release => { window.releaseLock = release; });
  })));
  await page.bringToFront();
  const reloaded = page.waitForNavigation({timeout: 10000});
  await buttons[buttons.length - 1].click();
  await new Promise(r => setTimeout(r, 500));
  const waited = await other.evaluate(() => new Promise(resolve => {
    const request = indexedDB.open('veltrix', 1);
    request.onsuccess = () => {
      const get = request.result.transaction('records').objectStore('records').get('files');
      get.onsuccess = () => { resolve(get.result !== undefined); request.result.close(); };
    };
  }));
  check(waited, 'starting again waits for the lock another tab holds: the stored set is still there');
  await other.evaluate(() => window.releaseLock());
  await reloaded;
  await other.close();
  await openGame(page, server.url);
  check((await stored(page))[0] === shipped[0], 'starting again from the shipped library mends the page');

  // --- a trap in the WebAssembly ends the game with a report ------------------
  // A name at no address: reading it traps (memory access out of bounds),
  // thrown in an event of the page's or failing a promise no one waits for.
  for (const how of ['event', 'promise']) {
    await page.evaluate(how => {
      const trap = () => Module.ccall('vx_menu_click', null, ['number'], [-64], {async: true});
      if (how === 'event') setTimeout(trap); else Promise.resolve().then(trap);
    }, how);
    await page.waitForSelector('.ended', {timeout: 15000});
    const report = await page.$eval('.ended', e => [...e.children].map(c => c.textContent));
    check(report[0] === 'VELTRIX はエラーで終了しました。' && /^RuntimeError: /.test(report[1]) &&
          report.slice(2).join('|') === '記録をファイルに保存|保存された記録を消して始め直す|もう一度遊ぶ',
          `a trap in ${how === 'event' ? 'an event' : 'a promise'} ends the game with the report and ` +
          `the way out (${report.join(' | ')})`);
    await page.reload();
    await openGame(page, server.url);
  }
  await page.evaluate(() => Module.onAbort('OOM'));
  const aborted = await page.$eval('.ended', e => [...e.children].map(c => c.textContent));
  check(aborted[0] === 'VELTRIX はエラーで終了しました。' && aborted[1] === 'Aborted(OOM)',
        `an abort of the WebAssembly ends the game with its report (${aborted.join(' | ')})`);
  await page.reload();
  await openGame(page, server.url);

  // --- a browser that cannot run the game says so, in both languages ----------
  const noWasm = await browser.newPage();
  await noWasm.evaluateOnNewDocument(() => { delete window.WebAssembly; });
  await noWasm.goto(server.url);
  const said = await noWasm.$eval('#nowasm', e => (e.hidden ? '' : e.innerText));
  check(said.includes('WebAssembly に対応していない') && said.includes('cannot run WebAssembly'),
        'without WebAssembly the page says so in Japanese and English');
  const noScript = await browser.newPage();
  await noScript.setJavaScriptEnabled(false);
  await noScript.goto(server.url);
  const shown = await noScript.evaluate(() => document.body.innerText);
  check(shown.includes('JavaScript を有効に') && shown.includes('needs JavaScript'),
        'with scripts off the page says so in Japanese and English');

  // --- a private window: told once that the records go with it ----------------------
  const privateWindow = await browser.createBrowserContext();
  const inPrivate = await privateWindow.newPage();
  await inPrivate.evaluateOnNewDocument(() => {
    navigator.storage.persisted = async () => false;
    navigator.storage.estimate = async () => ({quota: 120 << 20, usage: 0});
    localStorage.setItem('veltrix.GuideSeen', '1');
  });
  await inPrivate.goto(server.url);
  await inPrivate.waitForSelector('.modal', {timeout: 10000});
  const privateNotice = await inPrivate.$eval('.modal .message', e => e.textContent);
  if (shots) await inPrivate.screenshot({path: join(shots, 'page-private-window.png')});
  check(privateNotice === 'このウィンドウの記録は、ウィンドウを閉じると消えるようです（プライベートウィンドウ）。' +
        '残すには、オプション → 記録をファイルに保存 でファイルにして下さい。',
        `a window whose storage lasts for the session says so and offers the backup: ${privateNotice}`);
  await closeBox(inPrivate);
  await waitIdle(inPrivate);
  await inPrivate.reload();
  await openGame(inPrivate, server.url);
  await waitIdle(inPrivate);
  check(await openBox(inPrivate) === null, 'it says so once');
  await privateWindow.close();

  // --- a first load whose WebAssembly does not arrive says so; trying again works --
  const first = await browser.createBrowserContext();
  const lost = await first.newPage();
  server.lost.add('/veltrix.wasm');
  await lost.goto(server.url);
  await lost.waitForSelector('#noload:not([hidden])', {timeout: 10000});
  const notice = await lost.$eval('#noload', e => e.innerText.replace(/\s+/g, ' ').trim());
  check(notice === 'VELTRIX を読み込めませんでした。ネットワークを確かめて、もう一度読み込んで下さい。 ' +
        'VELTRIX could not be loaded. Check your connection and try again. もう一度読み込む / Try again',
        `a first load without its WebAssembly says so in Japanese and English: ${notice}`);
  if (shots) await lost.screenshot({path: join(shots, 'page-not-loaded.png')});
  server.lost.clear();
  await Promise.all([lost.waitForNavigation({timeout: 10000}), lost.click('#retry')]);
  await lost.waitForFunction(() => document.body.classList.contains('ready'), {timeout: 10000});
  check(await lost.$eval('#noload', e => e.hidden), 'its button loads the game once the network is back');
  await first.close();

  // --- a new version replaces the cached one whole, on the next visit ----------
  const context = await browser.createBrowserContext();
  const visit = async () => {
    const tab = await context.newPage();
    await openGame(tab, server.url);
    await tab.evaluate(() => navigator.serviceWorker.ready);
    return tab;
  };
  await (await visit()).close();
  // The new version's worker lists its files' new hashes, as its build writes them.
  const nextPage = text => text + '\nglobalThis.VX_BUILD = "next";\n';
  const nextHash = 'sha256-' + createHash('sha256').update(nextPage(readFileSync(join(site, 'page.js'), 'utf8')))
    .digest('base64');
  server.rewrite['/sw.js'] = text => text.replace(/const VERSION = '[^']*'/, "const VERSION = 'next'")
    .replace(/\['\.\/page\.js', '[^']*'\]/, `['./page.js', '${nextHash}']`);
  server.rewrite['/page.js'] = nextPage;
  let tab = await visit();  // finds the new version; it waits for the old pages to go
  await tab.waitForFunction(() => navigator.serviceWorker.getRegistration().then(r => r && r.waiting), {timeout: 10000});
  await tab.close();
  server.offline = true;  // everything of the new version comes from its own cache
  tab = await visit();
  const version = await tab.evaluate(async () => [globalThis.VX_BUILD, await caches.keys()]);
  check(version[0] === 'next' && version[1].join() === 'veltrix %2F next',
        `a new version takes over whole on the next visit (${version[0]}, caches ${version[1].join(', ')})`);
  server.offline = false;
  server.rewrite = {};
  await context.close();
} finally {
  await browser.close();
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
