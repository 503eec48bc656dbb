// SPDX-License-Identifier: MIT
// Two copies of the site on one address, a stable one at / and a test one
// at /next/: each keeps its own records and settings, a new version of one
// leaves the other's offline cache alone, and both start with the network
// off. The copy off the root starts from the records stored before copies
// had their own.
//
//   node page_copies.mjs SITE_DIR
import {check, launch, openGame, serve} from './lib.mjs';
import {CTL, menuItem, textOf, waitIdle} from './page.mjs';
import {clickCell, editorOk, storedSet} from './records.mjs';

const site = process.argv[2];
const server = await serve(site);
server.mounts['/next/'] = site;
const root = server.url, next = server.url + 'next/';
const browser = await launch();

async function visit(url) {
  const tab = await browser.newPage();
  await openGame(tab, url);
  await waitIdle(tab);
  await tab.evaluate(() => navigator.serviceWorker.ready);
  return tab;
}
const stagesOf = set => Number(set['MENsample.txt'].split('\r\n')[0]);

try {
  let tab = await visit(root);
  for (const cell of ['K', 'I']) { await clickCell(tab, cell); await waitIdle(tab); }
  const rootSet = await storedSet(tab);
  await tab.close();

  // --- records and settings of their own ------------------------------------------
  tab = await visit(next);
  const copied = await storedSet(tab, 'veltrix /next/');
  check(JSON.stringify(copied) === JSON.stringify(rootSet),
        'the copy at /next/ starts from the records the address kept (stage 1 solved)');
  await menuItem(tab, 'メニューオプション', 'メニューエディタ');
  await waitIdle(tab);
  for (const cell of ['A', 'F', 'G']) { await clickCell(tab, cell); await waitIdle(tab); }
  await editorOk(tab);
  await menuItem(tab, 'メニューオプション', 'メニュー枠表示');
  await waitIdle(tab);
  const [ownSet, rootNow] = [await storedSet(tab, 'veltrix /next/'), await storedSet(tab)];
  check(stagesOf(ownSet) === 31 && JSON.stringify(rootNow) === JSON.stringify(rootSet),
        `a stage drawn at /next/ is its own: /next/ ${stagesOf(ownSet)} stages, / ${stagesOf(rootNow)}`);
  const settings = await tab.evaluate(() => [localStorage.getItem('veltrix/next/.SelectionFrame'),
                                             localStorage.getItem('veltrix.SelectionFrame')]);
  check(settings[0] === '1' && settings[1] === null, `so is a setting (/next/ ${settings[0]}, / ${settings[1]})`);
  await tab.close();
  tab = await visit(root);
  check(await textOf(tab, CTL.Label17) === 'K-I' &&
        await tab.$eval(`.menu-item[data-name="メニュー枠表示"]`, e => e.getAttribute('aria-checked')) === 'false',
        'the copy at / shows its own record and setting');
  const rootCaches = (await tab.evaluate(() => caches.keys())).filter(n => n.startsWith('veltrix %2F '));
  await tab.close();

  // --- a new version of /next/ leaves the root's cache ---------------------------------
  server.rewrite['/next/sw.js'] = text => text.replace(/const VERSION = '[^']*'/, "const VERSION = 'next'");
  tab = await visit(next);
  await tab.waitForFunction(() => navigator.serviceWorker.getRegistration().then(r => r && r.waiting),
                            {timeout: 10000});
  await tab.close();
  tab = await visit(next);
  const after = await tab.evaluate(() => caches.keys());
  await tab.close();
  check(after.includes('veltrix %2Fnext%2F next') && after.filter(n => n.startsWith('veltrix %2Fnext%2F ')).length === 1 &&
        rootCaches.length === 1 && after.includes(rootCaches[0]),
        `the new version at /next/ replaced its own cache only (${after.join(', ')})`);

  // --- both start offline ----------------------------------------------------------
  server.offline = true;
  for (const url of [root, next]) {
    tab = await visit(url);
    await clickCell(tab, 'K');
    await waitIdle(tab);
    const picture = await tab.$eval(`.client [data-ctl="${CTL.Image1}"][data-index="10"]`, e => e.dataset.picture);
    check(picture === 'art/pieces/05.png', `with the network off the copy at ${new URL(url).pathname} starts and plays`);
    await tab.close();
  }
  server.offline = false;
} finally {
  await browser.close();
  server.close();
}
