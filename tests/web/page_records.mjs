// SPDX-License-Identifier: MIT
// The records in the browser: the first visit stores the shipped library,
// the editor's OK survives a reload, a file lost from the stored set is
// made for the player's library, the 101st stage is refused, a good
// set loaded replaces the stored files, and a bad set is reported and
// changes nothing stored.
//
//   node page_records.mjs SITE_DIR
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, closeBox, menuItem, openBox, waitIdle} from './page.mjs';
import {clickCell, crlf, editorOk, freshBlock, importSet, names, putStoredSet, setOf, stored, storedAfresh, storedSet} from './records.mjs';

const site = process.argv[2];
const server = await serve(site);
const browser = await launch();
const scratch = mkdtempSync(join(tmpdir(), 'veltrix-sets-'));

try {
  const page = await browser.newPage();
  await openGame(page, server.url);
  const shipped = await stored(page);
  check(shipped[0].startsWith('30\r\n'), 'the first visit stores the shipped library of 30 stages');

  // --- the editor's OK, after a reload --------------------------------------
  await menuItem(page, 'メニューオプション', 'メニューエディタ');
  await waitIdle(page);
  for (const cell of ['A', 'F', 'G']) { await clickCell(page, cell); await waitIdle(page); }
  await editorOk(page);
  await waitIdle(page);
  const afterEdit = await storedAfresh(page, server.url);
  check(afterEdit[0].startsWith('31\r\n') && afterEdit[1].startsWith('31\r\n'),
        'the stage the editor added is there after a reload (31 stages)');

  // --- a file lost from the stored set is made for the player's library ------
  // The shipped files are of 30 stages; the player's library has 31.
  const set31 = await storedSet(page);
  const sameSet = (a, b) => JSON.stringify(Object.entries(a).sort()) === JSON.stringify(Object.entries(b).sort());
  const {'DATAsample.txt': _data, ...withoutData} = set31;
  await putStoredSet(page, withoutData);
  const fitted = await storedAfresh(page, server.url);
  check(await openBox(page) === null && fitted[0] === set31['MENsample.txt'] &&
        fitted[2] === crlf(['0', ...Array(31).fill(freshBlock()).flat()]) &&
        (await storedSet(page))['DATAsample.txt'] === fitted[2],
        'a lost DATAsample.txt is made again with a fresh record for each of the 31 stages, and stored');
  const {'MENsample.txt': _men, ...withoutMen} = set31;
  await putStoredSet(page, withoutMen);
  await page.reload();
  await page.waitForSelector('.modal', {timeout: 10000});
  const lost = (await openBox(page)).replace(/\s+/g, ' ');
  check(lost.includes('MENsample.txt') && sameSet(await storedSet(page), withoutMen),
        `records of 31 stages take no shipped stage file of 30: the start says what is missing (${lost}) and stores nothing`);
  await putStoredSet(page, set31);
  await page.reload();
  await openGame(page, server.url);

  // --- a good set of 100 stages loads; the 101st is refused -----------------
  const full = setOf(100);
  await importSet(page, scratch, full);
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);
  check((await stored(page)).every((text, k) => text === full[names[k]]),
        'a good set loaded replaces the stored files byte for byte');
  await menuItem(page, 'メニューオプション', 'メニューエディタ');
  await page.waitForSelector('.modal', {timeout: 15000});
  check((await openBox(page)).includes('これ以上面を作れません'), 'the editor refuses a 101st stage');
  await closeBox(page);
  await waitIdle(page);
  check((await storedAfresh(page, server.url))[0] === full['MENsample.txt'], 'the refused stage stored nothing');

  // --- bad sets: the reader's report, nothing stored changes ------------------
  const stage1 = crlf(['1', '2', '0,1,0,0', '0,0,0,0', '0,0,0,0', '2,0,0,2']);
  const badSets = [
    {name: 'stage file ends early', files: {'MENsample.txt': crlf(['1', '2', '0,1,0,0', '0,0']),
       'BESTsample.txt': '1\r\n99,99\r\n', 'DATAsample.txt': crlf(['0', ...freshBlock()])},
     report: 'MENsample.txt は 4 行目で終わっています。'},
    {name: 'integer beyond 32 bits', files: {'MENsample.txt': stage1, 'BESTsample.txt': '1\r\n99,2147483648\r\n',
       'DATAsample.txt': crlf(['0', ...freshBlock()])},
     report: '「2147483648」があります。'},
    {name: 'unclosed string', files: {'MENsample.txt': stage1, 'BESTsample.txt': '1\r\n99,99\r\n',
       'DATAsample.txt': crlf(['0', '1,1,1', '"A-C'])},
     report: '（二重引用符で閉じた文字列）'},
    {name: 'two files of three', files: {'MENsample.txt': stage1, 'BESTsample.txt': '1\r\n99,99\r\n'},
     report: 'の３つを一緒に選んで下さい'},
  ];
  for (const bad of badSets) {
    await importSet(page, scratch, bad.files);
    await page.waitForSelector('.modal', {timeout: 15000});
    const report = await openBox(page);
    check(report.includes(bad.report), `a bad set (${bad.name}) is reported: ${report.replace(/\s+/g, ' ')}`);
    await closeBox(page);
    await waitIdle(page);
  }
  check((await storedAfresh(page, server.url)).every((text, k) => text === full[names[k]]),
        'after the bad sets, the stored files are as they were');

} finally {
  await browser.close();
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
