// SPDX-License-Identifier: MIT
// A new version of the page that ships another library, at the same
// address: the player solved stages 1 and 2 and drew a stage of their own
// on the old one; the next visit of the new one keeps stage 1's record,
// brings the changed stage 2 and the new stage 31 fresh, puts the player's
// stage after them, keeps the stored files as they were under the old
// version's names, and says so once. Over a stored set of unknown origin it
// says the old stages were kept, not drawn.
//
//   node page_upgrade.mjs SITE_DIR NEXT_SITE_DIR STAGE_TOOL DATA_DIR
//
// NEXT_SITE_DIR: the page over the library build_next.sh makes (stage 2
// changed, stage 31 added); DATA_DIR: the shipped library of SITE_DIR.
import {spawnSync} from 'node:child_process';
import {dirname, join} from 'node:path';
import {check, fail, launch, openGame, serve} from './lib.mjs';
import {CTL, closeBox, menuItem, openBox, textOf, waitIdle} from './page.mjs';
import {clickCell, editorOk, names, putStoredSet, storedSet} from './records.mjs';

const [site, nextSite, stageTool, dataDir] = process.argv.slice(2);
const server = await serve(site);
const browser = await launch();

// The optimal move list of each stage, from the stage tool.
const optimum = {};
for (const line of spawnSync(stageTool, ['check', dataDir]).stdout.toString().split('\n')) {
  const m = /^stage (\d+): .*, optimum \d+ MOVEs \d+ JUMPs: (.*); best/.exec(line);
  if (m) optimum[m[1]] = m[2];
}
if (!optimum[1] || !optimum[2]) fail('the stage tool gave no optimum for stages 1 and 2');

// Plays a move list such as "A-CK, F-H" with clicks: A C C K F H.
async function play(tab, list) {
  for (const move of list.split(', ')) {
    let from = move[0];
    for (const to of move.slice(2)) {
      for (const cell of [from, to]) { await clickCell(tab, cell); await waitIdle(tab); }
      from = to;
    }
  }
  if (await textOf(tab, CTL.Label22) !== 'クリア　おめでとう！') fail(`${list} did not solve the stage`);
}

// Opens the game in a tab of its own once the service worker is in.
async function visit() {
  const tab = await browser.newPage();
  await openGame(tab, server.url);
  await tab.evaluate(() => navigator.serviceWorker.ready);
  return tab;
}

// Each stage's rows, "0000 0000 0120 0000"; the player's records, "moves jumps flag".
const layouts = men => {
  const lines = men.split('\r\n');
  return Array.from({length: Number(lines[0])}, (_, s) => lines.slice(2 + 5 * s, 6 + 5 * s).join(' ').replace(/,/g, ''));
};
const records = data => {
  const lines = data.split('\r\n'), out = [];
  for (let at = 1; at < lines.length - 1; at += 1 + Math.min(Number(lines[at].split(',')[0]), 99))
    out.push(lines[at].split(',').join(' '));
  return out;
};

try {
  // --- the old version: stages 1 and 2 solved, a stage drawn ---------------
  let tab = await visit();
  await play(tab, optimum[1]);
  await tab.click(`.client [data-ctl="${CTL.Label6}"]`);  // NEXT
  await waitIdle(tab);
  await play(tab, optimum[2]);
  await menuItem(tab, 'メニューオプション', 'メニューエディタ');
  await waitIdle(tab);
  for (const cell of ['A', 'F', 'G']) { await clickCell(tab, cell); await waitIdle(tab); }
  await editorOk(tab);
  await waitIdle(tab);
  const before = await storedSet(tab);
  const oldLayouts = layouts(before['MENsample.txt']);
  check(oldLayouts.length === 31 && records(before['DATAsample.txt']).slice(0, 2).join() === '1 1 1,1 1 1' &&
        'SHIPPEDsample.txt' in before,
        'the old version stores both records, the stage drawn and which library it shipped');
  await tab.close();

  // --- the new version at the same address ---------------------------------
  server.dir = nextSite;
  tab = await visit();  // still the old version, from its cache; it finds the new one
  await tab.waitForFunction(() => navigator.serviceWorker.getRegistration().then(r => r && r.waiting),
                            {timeout: 10000});
  check(await openBox(tab) === null, 'the old version, visited again, tells nothing');
  await tab.close();
  tab = await visit();
  await tab.waitForSelector('.modal', {timeout: 15000});
  const notice = await openBox(tab);
  await tab.screenshot({path: join(dirname(site), 'web-upgrade-notice.png')});
  const tag = /MENsample-([0-9][0-9.]*-[0-9a-f]{8})\.txt/.exec(notice)?.[1];  // the version the files came from
  check(notice === 'VELTRIX×面のライブラリを新しい版に入れ替えました。\n形の変わった面：第 2 問（記録はありません）\n' +
                   '新しい面：第 31 問\nあなたが作った面：第 32 問\n\n' +
                   'それまでの記録は、次のファイルとしてこのブラウザに残してあります。\n' +
                   `MENsample-${tag}.txt\nBESTsample-${tag}.txt\nDATAsample-${tag}.txt` + 'OK',
        `the new version says what changed, in Japanese: ${notice.replace(/\s+/g, ' ')}`);
  await closeBox(tab);
  await waitIdle(tab);

  const after = await storedSet(tab);
  const now = layouts(after['MENsample.txt']);
  check(now.length === 32 && now[0] === oldLayouts[0] && now[1] === '0000 0000 2110 0000' &&
        now[30] === '2100 0000 0000 0000' && now[31] === oldLayouts[30],
        `the stored library is the new one, the player's stage after it (${now.length} stages)`);
  const mine = records(after['DATAsample.txt']);
  check(after['DATAsample.txt'].startsWith('1\r\n') && mine[0] === '1 1 1' && mine[1] === '99 99 0' &&
        mine[30] === '99 99 0' && mine[31] === '99 99 0',
        `stage 1 keeps its record, the changed and new stages come fresh (${[0, 1, 30, 31].map(s => mine[s]).join(', ')})`);
  check(names.every(name => after[name.replace('.txt', `-${tag}.txt`)] === before[name]),
        `the stored files as they were are kept beside, as ${names.map(n => n.replace('.txt', `-${tag}.txt`)).join(', ')}`);
  const you = [await textOf(tab, CTL.Label15), await textOf(tab, CTL.Label16), await textOf(tab, CTL.Label17)];
  check(you.join(' ') === `1 1 ${optimum[1]}`, `the window shows stage 1's record: YOU ${you.join(' / ')}`);

  await tab.reload();
  await openGame(tab, server.url);
  await waitIdle(tab);
  check(await openBox(tab) === null, 'the next visit tells nothing again');
  const again = await storedSet(tab);
  check(Object.keys(again).length === Object.keys(after).length &&
        Object.entries(after).every(([name, text]) => again[name] === text),
        'and changes nothing stored');

  // --- a stored set of unknown origin ---------------------------------------
  // The old version's three files without SHIPPEDsample.txt, as stored before
  // it existed: which stages came shipped is not known, so the old stages the
  // new library lacks (the old stage 2 and the one drawn) are kept after the
  // new ones, and the box says they were kept, not drawn.
  await putStoredSet(tab, Object.fromEntries(names.map(name => [name, before[name]])));
  await tab.reload();
  await openGame(tab, server.url);
  await tab.waitForSelector('.modal', {timeout: 15000});
  const told = (await openBox(tab)).replace(/\s+/g, ' ');
  await tab.screenshot({path: join(dirname(site), 'web-upgrade-unknown.png')});
  check(told.includes('面のライブラリを新しい版に入れ替えました。 新しい面：第 2、31 問 元のライブラリから残した面：第 32、33 問 ') &&
        told.includes('MENsample-old.txt') && !told.includes('あなたが作った面'),
        `over a set of unknown origin, the box says what is known: ${told}`);
  await closeBox(tab);
} finally {
  await browser.close();
  server.close();
}
