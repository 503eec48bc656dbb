// SPDX-License-Identifier: MIT
// The browser killed (SIGKILL on its process) while the page saves, on one
// profile reused from round to round: after each restart the stored set is
// exactly the one before the save or the one after it, and it loads.
//
// First a kill at each await of the save path in turn (the tabs' lock, the
// stored set read afresh, the write, the end of its transaction), after a
// solve and after an editor OK; then ROUNDS kills at random moments right
// after solves, editor OKs and imports. Each round is logged as one line of
// JSON in LOG.
//
//   node kill_stress.mjs SITE_DIR ROUNDS LOG
import {appendFileSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {createHash} from 'node:crypto';
import {check, fail, launch, openGame, serve} from './lib.mjs';
import {CTL, menuItem, openBox, waitIdle} from './page.mjs';
import {clickCell, importSet, names, putStoredSet, setOf, stored, storedSet} from './records.mjs';

const [site, roundsArg, log] = process.argv.slice(2);
const rounds = Number(roundsArg);
const seed = Number(process.env.VELTRIX_TEST_SEED || Date.now() % 1000000);
// The seed picks the moments; where a kill lands among the page's steps is the machine's.
console.log(`seed ${seed} (VELTRIX_TEST_SEED=${seed} repeats its moments; where each kill lands is the machine's)`);
let state = seed;
const random = () => ((state = (state * 1103515245 + 12345) % 2147483648) / 2147483648);

const server = await serve(site);
const scratch = mkdtempSync(join(tmpdir(), 'veltrix-kill-'));
const profile = join(scratch, 'profile');
writeFileSync(log, '');

// The page's save path, stopped where the test asks: the page's thread
// waits in a synchronous request that the server answers by killing the
// browser, so nothing of the page runs past that point.
const hooks = () => {
  const stop = step => {
    if (window.__vxKillAt !== step) return;
    const x = new XMLHttpRequest();
    x.open('POST', '/__kill?' + step, false);
    try { x.send(); } catch { /* killed */ }
  };
  if (navigator.locks) {
    const request = navigator.locks.request.bind(navigator.locks);
    navigator.locks.request = (name, ...rest) => {
      const granted = rest.pop();
      return request(name, ...rest, lock => { stop('lock'); return granted(lock); });
    };
  }
  const get = IDBObjectStore.prototype.get;
  IDBObjectStore.prototype.get = function (...args) {
    const request = get.apply(this, args);
    stop('reread');
    return request;
  };
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    const request = put.apply(this, args);
    this.transaction.addEventListener('complete', () => stop('commit'));
    stop('write');
    return request;
  };
};

let browser = null, killing = null, onKilled = null;
const pidOf = b => b.process().pid;
async function start() {
  browser = await launch({profile});
  const page = (await browser.pages())[0] || await browser.newPage();
  await page.evaluateOnNewDocument(hooks);
  return page;
}
// SIGKILL on the browser's process; once it is gone, its other processes
// (renderers, the GPU and network services, which would end by themselves
// soon) too, so the next launch finds the profile as a crash leaves it.
async function kill() {
  const pid = pidOf(browser);
  const exited = new Promise(resolve => browser.process().once('exit', resolve));
  process.kill(pid, 'SIGKILL');
  await exited;
  try { process.kill(-pid, 'SIGKILL'); } catch { /* all gone */ }
  for (let i = 0; i < 100; ++i) {
    try { process.kill(-pid, 0); } catch { break; }
    await new Promise(r => setTimeout(r, 20));
  }
  browser = null;
}
server.post = url => {
  if (url.pathname !== '/__kill' || !browser || killing) return;
  killing = kill().then(() => onKilled && onKilled(url.search.slice(1)));
};

const digest = set => createHash('sha256').update(JSON.stringify(Object.entries(set).sort())).digest('hex').slice(0, 12);
const solvedOf = set => Number((set['DATAsample.txt'] || '').split('\r\n')[0]);
const stagesOf = set => Number((set['MENsample.txt'] || '').split('\r\n')[0]);
const STAGES = 10;  // of setOf: every stage A-CK
let importSize = STAGES;  // an import's set: STAGES to STAGES + 2 stages

// The steps of each action up to the click that saves; then `last`.
const actions = {
  // The first stage with no record, solved: both records beaten, both files.
  async solve(page) {
    await menuItem(page, 'メニューパズル', 'メニュー続き');
    await waitIdle(page);
    for (const cell of ['A', 'C', 'C']) { await clickCell(page, cell); await waitIdle(page); }
    return () => clickCell(page, 'K');
  },
  // A stage drawn and added: all three files.
  async edit(page) {
    await menuItem(page, 'メニューオプション', 'メニューエディタ');
    await waitIdle(page);
    for (const cell of ['A', 'F', 'G']) { await clickCell(page, cell); await waitIdle(page); }
    // Its figures known, OK saves at once.
    await page.waitForFunction(l => document.querySelector(l).textContent.trim() === '解けます', {timeout: 10000},
                               `.client [data-ctl="${CTL.Label25}"][data-index="0"]`);
    return () => page.click(`.client [data-ctl="${CTL.Command1}"]`);
  },
  // A set of ten fresh stages loaded: the three files replaced.
  async import(page) {
    const dir = mkdtempSync(join(scratch, 'set-'));
    const paths = Object.entries(setOf(importSize)).map(([name, text]) => {
      writeFileSync(join(dir, name), text);
      return join(dir, name);
    });
    const [chooser] = await Promise.all([page.waitForFileChooser({timeout: 15000}),
                                         menuItem(page, 'メニューオプション', 'メニュー記録読込')]);
    return () => chooser.accept(paths);
  },
};

// What the action makes of the set, played out in a context of its own
// (its storage in memory), from the same set.
async function expected(set, action) {
  const context = await browser.createBrowserContext();
  try {
    // The set is stored before the game's first load: after a reload
    // headless Chromium paints no frame for a while, and clicks wait.
    const page = await context.newPage();
    await page.goto(server.url + 'manifest.webmanifest');
    await putStoredSet(page, set);
    await openGame(page, server.url);
    const last = await actions[action](page);
    if (action === 'import') {
      await Promise.all([page.waitForNavigation({timeout: 10000}), last()]);
      await page.waitForFunction(() => document.body.classList.contains('ready'), {timeout: 10000});
    } else {
      await last();
    }
    await waitIdle(page);
    return await storedSet(page);
  } finally {
    await context.close();
  }
}

// The browser started again on the profile: the set it stored, and
// whether it loads (the board drawn, no box, the files the page read the
// set's own).
async function restart() {
  const page = await start();
  await openGame(page, server.url);
  await waitIdle(page);
  const box = await openBox(page);
  const set = await storedSet(page);
  const inPage = await stored(page);
  const loads = box === null && names.every((n, k) => set[n] === inPage[k]);
  return {page, set, loads, box};
}

let failures = 0;
const tally = {old: 0, new: 0, other: 0, 'no load': 0};
async function round(label, action, killAt, delay, page, before) {
  const after = await expected(before, action);
  await page.bringToFront();
  const last = await actions[action](page).catch(async e => {
    await page.screenshot({path: '/tmp/kill26-fail.png'});
    console.log(await page.evaluate(() => document.body.className + ' ' + (document.querySelector('.modal')?.textContent || '')));
    throw e;
  });
  if (killAt) await page.evaluate(step => { window.__vxKillAt = step; }, killAt);
  const reached = new Promise(resolve => { onKilled = resolve; });
  const kill0 = Date.now();
  last().catch(() => {});
  let at = 'timer';
  if (killAt) {
    // The server kills at the point; a point never reached fails.
    at = await Promise.race([reached, new Promise(r => setTimeout(r, 10000))]);
    if (at !== killAt) fail(`${label}: the save never reached ${killAt}`);
  } else {
    await new Promise(r => setTimeout(r, delay));
    if (!killing) killing = kill();
    await killing;
  }
  killing = null;
  onKilled = null;
  const ms = Date.now() - kill0;  // from the click to the browser gone
  const next = await restart();
  const verdict = !next.loads ? 'no load' : digest(next.set) === digest(before) ? 'old'
                : digest(next.set) === digest(after) ? 'new' : 'other';
  ++tally[verdict];
  appendFileSync(log, JSON.stringify({round: label, action, killAt: killAt || null, at, delay, ms, verdict,
    before: digest(before), after: digest(after), found: digest(next.set), stages: stagesOf(next.set),
    solved: solvedOf(next.set), box: next.box}) + '\n');
  return {next, verdict, after};
}

try {
  let page = await start();
  await openGame(page, server.url);
  await importSet(page, scratch, setOf(STAGES));
  await page.waitForNavigation({timeout: 10000});
  await openGame(page, server.url);
  await waitIdle(page);
  let before = await storedSet(page);

  // --- a kill at each await of the save path --------------------------------
  const want = {lock: 'old', reread: 'old', write: 'old', commit: 'new'};
  for (const action of ['solve', 'edit'])
    for (const [point, verdict] of Object.entries(want)) {
      const r = await round(`${action}@${point}`, action, point, 0, page, before);
      check(r.verdict === verdict, `killed at the ${point} of the save after ${action === 'solve' ? 'a solve' :
            'an editor OK'}, the restart finds the ${verdict} set, and it loads (found: ${r.verdict})`);
      ({page, set: before} = r.next);
    }

  // --- kills at random moments ------------------------------------------------
  for (let k = 1; k <= rounds; ++k) {
    let action = ['solve', 'edit', 'import'][Math.floor(random() * 3)];
    if (solvedOf(before) >= STAGES || stagesOf(before) >= 99) action = 'import';
    importSize = STAGES + Math.floor(random() * 3);
    // A save takes some tens of milliseconds from the click: kills fall
    // before it, amid it and after it.
    const delay = Math.floor(random() * 150);
    const r = await round(String(k), action, null, delay, page, before);
    if (r.verdict !== 'old' && r.verdict !== 'new') {
      ++failures;
      console.error(`round ${k} (${action}, killed ${delay} ms after): ${r.verdict}` +
                    (r.next.box ? `: ${r.next.box}` : ''));
    }
    ({page, set: before} = r.next);
  }
  console.log(`random rounds: ${rounds}; old set ${tally.old}, new set ${tally.new}, ` +
              `other ${tally.other}, not loading ${tally['no load']} (with the 8 at the save's awaits)`);
  check(failures === 0, `after each of ${rounds} kills at random moments the set is the one before or after, and loads`);
} finally {
  if (browser) await browser.close().catch(() => {});
  server.close();
  rmSync(scratch, {recursive: true, force: true});
}
