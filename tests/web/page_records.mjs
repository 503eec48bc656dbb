// SPDX-License-Identifier: MIT
// The records in the browser: the first visit stores the shipped library,
// the editor's OK survives a reload and the 101st stage is refused, a good
// set loaded replaces the stored files, and a bad set is reported and
// changes nothing stored.
//
//   node page_records.mjs SITE_DIR
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, closeBox, menuItem, openBox, waitIdle} from './page.mjs';
import {clickCell, crlf, freshBlock, importSet, names, setOf, stored, storedAfresh} from './records.mjs';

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
  for (const cell of ['A', 'F', 'K']) { await clickCell(page, cell); await waitIdle(page); }
  await page.click(`.client [data-ctl="${CTL.Command1}"]`);
  await waitIdle(page);
  const afterEdit = await storedAfresh(page, server.url);
  check(afterEdit[0].startsWith('31\r\n') && afterEdit[1].startsWith('31\r\n'),
        'the stage the editor added is there after a reload (31 stages)');

  // --- a good set of 100 stages loads; the 101st is refused -----------------
  const full = setOf(100);
  await importSet(page, scratch, full);
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);
  check((await stored(page)).every((text, k) => text === full[names[k]]),
        'a good set loaded replaces the stored files byte for byte');
  await menuItem(page, 'メニューオプション', 'メニューエディタ');
  await page.waitForSelector('.modal', {timeout: 5000});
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
    await page.waitForSelector('.modal', {timeout: 5000});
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
