// SPDX-License-Identifier: MIT
// Two tabs of the game are two copies on one stored set: each opens before
// the other saves, so each plays from the set it read at its start; after
// both have saved, in either order or at once, every record and stage
// either saved is there and the set loads.
//
//   node page_tabs.mjs SITE_DIR
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {check, fail, launch, openGame, serve} from './lib.mjs';
import {CTL, menuItem, openBox, textOf, waitIdle} from './page.mjs';
import {clickCell, editorOk, importSet, setOf, stored} from './records.mjs';

const site = process.argv[2];
const server = await serve(site);
const browser = await launch();
const scratch = mkdtempSync(join(tmpdir(), 'veltrix-sets-'));

// The player's records in a DATA file: [moves, jumps, flag, first move] a stage.
function recordsOf(dataText) {
  const lines = dataText.split('\r\n');
  const records = [];
  for (let at = 1; at < lines.length - 1;) {
    const [moves, jumps, flag] = lines[at].split(',').map(Number);
    records.push([moves, jumps, flag, moves < 99 ? lines[at + 1] : '-']);
    at += 1 + Math.min(moves, 99);
  }
  return records;
}

// Every stage of setOf is A-CK: one MOVE of two JUMPs.
async function solve(tab) {
  for (const cell of ['A', 'C', 'C', 'K']) { await clickCell(tab, cell); await waitIdle(tab); }
  if (await textOf(tab, CTL.Label22) !== 'クリア　おめでとう！') fail('the stage was not solved');
}

// Tab one solves stage 1; tab two solves stage 2, then adds A, F, G (a stage that can be solved: OK asks nothing).
const steps = {
  one: async tab => { await tab.bringToFront(); await solve(tab); },
  two: async tab => {
    await tab.bringToFront();
    await tab.click(`.client [data-ctl="${CTL.Label6}"]`);  // NEXT
    await waitIdle(tab);
    await solve(tab);
    await menuItem(tab, 'メニューオプション', 'メニューエディタ');
    await waitIdle(tab);
    for (const cell of ['A', 'F', 'G']) { await clickCell(tab, cell); await waitIdle(tab); }
    await editorOk(tab);
    await waitIdle(tab);
  },
};

// Both solve at once: tab one's write of the stored set is held until tab
// two has read the set afresh for its own save (or 1.5 s, when the lock
// keeps tab two waiting), so a save that reads without waiting for the
// other's write loses that record.
async function overlapping(one, two) {
  await one.evaluate(() => {
    const channel = new BroadcastChannel('veltrix-test');
    const persist = VX.storagePersist;
    VX.storagePersist = async (...set) => {
      await new Promise(go => { channel.onmessage = go; setTimeout(go, 1500); });
      return persist(...set);
    };
  });
  await two.evaluate(() => {
    const channel = new BroadcastChannel('veltrix-test');
    const reread = VX.storageReread;
    VX.storageReread = async (...args) => {
      const why = await reread(...args);
      channel.postMessage('read');
      return why;
    };
  });
  await one.bringToFront();
  for (const cell of ['A', 'C', 'C']) { await clickCell(one, cell); await waitIdle(one); }
  await two.bringToFront();
  await two.click(`.client [data-ctl="${CTL.Label6}"]`);  // NEXT
  await waitIdle(two);
  for (const cell of ['A', 'C', 'C']) { await clickCell(two, cell); await waitIdle(two); }
  await one.bringToFront();
  await clickCell(one, 'K');  // its save starts and holds its write
  await two.bringToFront();
  await clickCell(two, 'K');  // and this one's meanwhile
  await waitIdle(two);
  await one.bringToFront();
  await waitIdle(one);
  for (const tab of [one, two])
    if (await textOf(tab, CTL.Label22) !== 'クリア　おめでとう！') fail('a stage was not solved');
}

try {
  for (const order of [['one', 'two'], ['two', 'one'], ['at once']]) {
    const context = await browser.createBrowserContext();
    const one = await context.newPage();
    await openGame(one, server.url);
    await importSet(one, scratch, setOf(3));
    await one.waitForNavigation({timeout: 10000});
    await openGame(one, server.url);
    const two = await context.newPage();
    await openGame(two, server.url);  // both have read the set of 3 before either saves
    const tabs = {one, two};
    if (order[0] === 'at once') await overlapping(one, two);
    else for (const name of order) await steps[name](tabs[name]);

    const label = `${order.join(' then ')}`;
    for (const [name, tab] of Object.entries(tabs)) {
      await tab.bringToFront();
      await tab.reload();
      await openGame(tab, server.url);
      await waitIdle(tab);
      const box = await openBox(tab);
      check(box === null, `${label}: tab ${name} loads the stored set after a reload${box ? ': ' + box : ''}`);
      const [men, , data] = await stored(tab);
      if (order[0] !== 'at once')
        check(men.startsWith('4\r\n') && men.endsWith('\r\n1,0,0,0\r\n0,1,1,0\r\n0,0,0,0\r\n0,0,0,0\r\n'),
              `${label}: tab ${name} has the 3 stages and the one added, last`);
      const records = recordsOf(data).map(r => r.join(' '));
      const expected = order[0] === 'at once' ? '1 2 1 "A-CK"|1 2 1 "A-CK"|99 99 0 -'
                                              : '1 2 1 "A-CK"|1 2 1 "A-CK"|99 99 0 -|99 99 0 -';
      check(data.startsWith('2\r\n') && records.join('|') === expected,
            `${label}: tab ${name} has both records, stage 1's and stage 2's (${records.join(', ')})`);
    }
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
