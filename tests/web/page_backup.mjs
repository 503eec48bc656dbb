// SPDX-License-Identifier: MIT
// The backup in one file and the import that never hangs: 記録をファイルに保存
// saves one zip archive of the three stored files, byte for byte, which
// any unzip reads and 記録をファイルから読み込む loads back; a save the
// browser refuses is reported; every way a chosen file fails to be read
// is reported by the name the player chose and play goes on; a closed
// picker ends the import at once; storage refused is said before the
// picker opens; a text of any length is drawn without an error.
//
//   node page_backup.mjs SITE_DIR
import {mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {execFileSync} from 'node:child_process';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, closeBox, menuItem, openBox, waitIdle} from './page.mjs';
import {choose, clickCell, crlf, importSet, names, setOf, stored, storedSet, unzip} from './records.mjs';

const site = process.argv[2];
const server = await serve(site);
const browser = await launch();
const scratch = mkdtempSync(join(tmpdir(), 'veltrix-backup-'));
const downloads = join(scratch, 'downloads');
mkdirSync(downloads);

// The box the page shows next, its text with line breaks as spaces, closed.
async function nextBox(page) {
  await page.waitForSelector('.modal', {timeout: 15000});
  const text = (await page.$eval('.modal .message', e => e.textContent)).replace(/\s+/g, ' ');
  await closeBox(page);
  await waitIdle(page);
  return text;
}
const idleWithin = (page, ms) => page.waitForFunction(() => !VX.busy, {timeout: ms}).then(() => true, () => false);

try {
  const page = await browser.newPage();
  await openGame(page, server.url);
  for (const cell of ['K', 'I']) { await clickCell(page, cell); await waitIdle(page); }  // a record to keep
  const set = await storedSet(page);

  // --- the backup, downloaded: one archive --------------------------------------
  await page.evaluate(() => { delete window.showSaveFilePicker; });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await menuItem(page, 'メニューオプション', 'メニュー記録保存');
  const zips = () => readdirSync(downloads).filter(n => n.endsWith('.zip'));
  for (let i = 0; i < 100 && !zips().length; ++i) await new Promise(r => setTimeout(r, 100));
  await waitIdle(page);
  check(readdirSync(downloads).length === 1 && /^veltrix-records-\d{4}-\d\d-\d\d\.zip$/.test(zips()[0]),
        `the backup downloads as one file (${readdirSync(downloads).join(', ')})`);
  const backup = join(downloads, zips()[0]);
  const inside = unzip(backup);
  check(Object.keys(inside).join() === names.join() && names.every(n => inside[n] === set[n]),
        'a zip tool finds the three stored files in it, byte for byte, CR LF and all');

  // --- where the browser has a save picker --------------------------------------
  const picked = await page.evaluate(async () => {
    let blob = null;
    window.showSaveFilePicker = async ({suggestedName}) => ({
      suggestedName,
      createWritable: async () => ({write: async b => { blob = b; }, close: async () => {}}),
    });
    document.querySelector('.menu[data-name="メニューオプション"] .menu-title').click();
    document.querySelector('.menu-item[data-name="メニュー記録保存"]').click();
    while (!blob) await new Promise(r => setTimeout(r, 20));
    return [...new Uint8Array(await blob.arrayBuffer())];
  });
  writeFileSync(join(scratch, 'picked.zip'), Buffer.from(picked));
  const pickedFiles = unzip(join(scratch, 'picked.zip'));
  check(names.every(n => pickedFiles[n] === set[n]), 'with a save picker, the archive is written where the player says');
  await waitIdle(page);
  await page.evaluate(() => {
    window.showSaveFilePicker = async () => { throw new DOMException('The user aborted a request.', 'AbortError'); };
  });
  await menuItem(page, 'メニューオプション', 'メニュー記録保存');
  await waitIdle(page);
  check(await openBox(page) === null, 'a save picker the player closes is no error');
  await page.evaluate(() => {
    window.showSaveFilePicker = async () => ({createWritable: async () => {
      throw new DOMException('The request is not allowed.', 'NotAllowedError');
    }});
  });
  await menuItem(page, 'メニューオプション', 'メニュー記録保存');
  const refused = await nextBox(page);
  check(refused === '記録をファイルに保存できませんでした。 （NotAllowedError）',
        `a save the browser refuses is reported: ${refused}`);

  // --- the archive loads back -------------------------------------------------
  const zipOfGood = () => {
    const d = mkdtempSync(join(scratch, 'other-'));
    for (const n of names) writeFileSync(join(d, n), set[n], 'latin1');
    execFileSync('python3', ['-c', 'import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1] + "/o.zip", "w")\n' +
      'for n in sys.argv[2:]: z.write(sys.argv[1] + "/" + n, "records/" + n)', d, ...names]);
    return join(d, 'o.zip');
  };
  await importSet(page, scratch, setOf(2));
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);
  await Promise.all([page.waitForNavigation({timeout: 10000}), choose(page, [backup])]);
  await openGame(page, server.url);
  check((await stored(page)).every((text, k) => text === set[names[k]]), 'the backup archive loads back whole');
  await importSet(page, scratch, setOf(2));
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);
  const stored2 = join(scratch, 'stored.zip');
  writeFileSync(stored2, readFileSync(zipOfGood()));
  await Promise.all([page.waitForNavigation({timeout: 10000}), choose(page, [stored2])]);
  await openGame(page, server.url);
  check((await stored(page)).every((text, k) => text === set[names[k]]),
        'so does an archive another zip tool stored, the files in a folder');

  // --- what cannot be read is reported, by the names chosen; play goes on --------
  const dir = mkdtempSync(join(scratch, 'bad-'));
  const write = (name, text) => { writeFileSync(join(dir, name), text); return join(dir, name); };
  const good = Object.fromEntries(names.map(n => [n, write(n, set[n])]));
  const cut = write('cut.zip', readFileSync(backup).subarray(0, 300));
  const broken = join(dir, 'broken');
  mkdirSync(broken);
  writeFileSync(join(broken, 'MENsample.txt'), crlf(['1', '2', '0,1,0,0', '0,0']));
  writeFileSync(join(broken, 'BESTsample.txt'), '1\r\n99,99\r\n');
  writeFileSync(join(broken, 'DATAsample.txt'), set['DATAsample.txt']);
  // Archives as another zip tool makes them: python's zipfile, stored or
  // compressed, the files in a folder, under names given.
  const zipOf = (name, entries, kind = 'ZIP_STORED') => {
    const path = join(dir, name);
    execFileSync('python3', ['-W', 'ignore', '-c',
      `import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1], "w", zipfile.${kind})\n` +
      'for f, n in zip(sys.argv[2::2], sys.argv[3::2]): z.write(f, n)', path, ...entries.flat()]);
    return path;
  };
  const brokenZip = zipOf('broken.zip', names.map(n => [join(broken, n), n]));
  const inFolder = names.map(n => [good[n], 'records/' + n]);
  const deflated = zipOf('deflated.zip', inFolder, 'ZIP_DEFLATED');
  const twice = zipOf('twice.zip', [...inFolder, inFolder[0]]);
  const two = zipOf('two.zip', inFolder.slice(0, 2));
  const changed = join(dir, 'changed.zip');
  const bytes = readFileSync(backup);
  bytes[30 + 'MENsample.txt'.length + 3] ^= 1;
  writeFileSync(changed, bytes);
  const bigDir = join(dir, 'big');
  mkdirSync(bigDir);
  const bigBest = join(bigDir, 'BESTsample.txt');
  writeFileSync(bigBest, Buffer.alloc(5 << 20, 0x31));

  const cases = [
    {what: 'an archive cut short', paths: [cut], report: 'cut.zip を読めません（zip 書庫ではないか、途中で切れています）。'},
    {what: 'a compressed archive', paths: [deflated], report: 'deflated.zip を読めません（MENsample.txt は' +
     '圧縮されています。圧縮せずに書庫にするか、３つのファイルを選んで下さい）。'},
    {what: 'an archive with a byte changed', paths: [changed],
     report: 'changed.zip を読めません（zip 書庫の MENsample.txt が壊れています）。'},
    {what: 'an archive with a name twice', paths: [twice], report: 'twice.zip を読めません（MENsample.txt が２つあります）。'},
    {what: 'an archive of two files', paths: [two], report: 'two.zip に DATAsample.txt がありません。'},
    {what: 'a broken file in an archive', paths: [brokenZip],
     report: 'broken.zip の中の MENsample.txt は 4 行目で終わっています。1 面の 3 列 2 行のマスがまだ続くはずです。'},
    {what: 'a file too large to be a data file', paths: [good['MENsample.txt'], bigBest, good['DATAsample.txt']],
     report: 'BESTsample.txt を読めません（大きすぎます。データファイルは 4194304 バイトまでです）。'},
    {what: 'one text file', paths: [good['MENsample.txt']],
     report: 'MENsample.txt、BESTsample.txt、DATAsample.txt の３つを一緒に選んで下さい。'},
  ];
  for (const c of cases) {
    await choose(page, c.paths);
    const report = await nextBox(page);
    check(report === c.report, `${c.what} is reported: ${report}`);
  }
  // The browser's own refusals: a file changed after it was chosen, a
  // folder where a file was chosen.
  for (const [error, report] of [
      ['NotReadableError', 'DATAsample.txt を読めません（選んだ後で変わったか、読むことを許されていないファイルです）。'],
      ['NotFoundError', 'DATAsample.txt を読めません（ファイルが見つかりません。フォルダーを選んでいませんか）。']]) {
    await page.evaluate(error => {
      const read = File.prototype.arrayBuffer;
      File.prototype.arrayBuffer = function () {
        if (this.name !== 'DATAsample.txt') return read.call(this);
        File.prototype.arrayBuffer = read;
        return Promise.reject(new DOMException('cannot read', error));
      };
    }, error);
    await choose(page, names.map(n => good[n]));
    const told = await nextBox(page);
    check(told === report, `a file the browser cannot read (${error}) is reported: ${told}`);
  }
  await clickCell(page, 'K');
  await waitIdle(page);
  const picture = await page.$eval('.client .picture[data-index="10"]', e => e.dataset.picture);
  check(picture.endsWith('05.png') && (await stored(page)).every((t, k) => t === set[names[k]]),
        'after every report play goes on and nothing stored changed');
  await clickCell(page, 'K');
  await waitIdle(page);

  // --- a text of any length: a move line of 1 MiB in the set loaded ----------------
  const long = setOf(1);
  long['DATAsample.txt'] = crlf(['1', '1,2,1', `"A-${'C'.repeat(1 << 20)}"`, ...Array(98).fill('""')]);
  await Promise.all([page.waitForNavigation({timeout: 10000}), importSet(page, scratch, long)]);
  const errors = await openGame(page, server.url);
  const line = await page.$eval(`.client [data-ctl="${CTL.Label17}"][data-index="0"]`, e => e.textContent);
  check(errors.length === 0 && line.startsWith('A-CCC') && line.length === 2 + (1 << 20),
        `a move line of 1 MiB is shown cut, and the board is drawn (${errors.join(' | ') || 'no error'})`);
  await Promise.all([page.waitForNavigation({timeout: 10000}), choose(page, [backup])]);
  await openGame(page, server.url);

  // --- a closed picker ends the import at once ----------------------------------
  const [chooser] = await Promise.all([page.waitForFileChooser({timeout: 15000}),
                                       menuItem(page, 'メニューオプション', 'メニュー記録読込')]);
  await chooser.cancel();
  check(await idleWithin(page, 500), 'a closed picker ends the import at once');

  // --- storage refused: said before any picker opens -------------------------------
  const refusing = await browser.newPage();
  await refusing.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };
    localStorage.setItem('veltrix.GuideSeen', '1');
  });
  await refusing.goto(server.url);
  await nextBox(refusing);  // the start says records are not kept
  await refusing.waitForFunction(() => document.body.classList.contains('ready'), {timeout: 10000});
  const opened = refusing.waitForFileChooser({timeout: 1500}).then(() => true, () => false);
  await menuItem(refusing, 'メニューオプション', 'メニュー記録読込');
  const said = await nextBox(refusing);
  check(said === 'このブラウザでは記録を保存できないため、読み込めません。' && !await opened,
        `with storage refused the import says so and opens no picker: ${said}`);
} finally {
  await browser.close();
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
