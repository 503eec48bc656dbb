// SPDX-License-Identifier: MIT
// The stored records and the sets the browser tests load.
import {execFileSync} from 'node:child_process';
import {mkdtempSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {fail, openGame} from './lib.mjs';
import {CTL, cellCentre, menuItem, waitIdle} from './page.mjs';

export const crlf = lines => lines.map(l => l + '\r\n').join('');
export const names = ['MENsample.txt', 'BESTsample.txt', 'DATAsample.txt'];
export const freshBlock = () => ['99,99,0', ...Array(99).fill('""')];

// A set of `count` stages, each A (face-up) over B onto C, on over G onto K:
// A-CK, one move of two jumps, against a best of 2 MOVEs 3 JUMPs.
export function setOf(count) {
  const men = [String(count)], best = [String(count)], player = ['0'];
  for (let s = 0; s < count; ++s) {
    men.push('1', '2,1,0,0', '0,0,1,0', '0,0,0,0', '0,0,0,0');
    best.push('2,3');
    player.push(...freshBlock());
  }
  return {'MENsample.txt': crlf(men), 'BESTsample.txt': crlf(best), 'DATAsample.txt': crlf(player)};
}

// The stored files as the page's file system holds them.
export const stored = page => page.evaluate(names => names.map(n =>
    new TextDecoder().decode(Module.FS.readFile('/veltrix/' + n))), names);

// The stored set as IndexedDB holds it: file name to text; `db` names the
// database of a copy of the site off the root ("veltrix /next/").
export const storedSet = (page, db = 'veltrix') => page.evaluate(db => new Promise((resolve, reject) => {
  const request = indexedDB.open(db, 1);
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const get = request.result.transaction('records').objectStore('records').get('files');
    get.onsuccess = () => resolve(Object.fromEntries(Object.entries(get.result || {}).map(
        ([name, bytes]) => [name, new TextDecoder().decode(bytes)])));
  };
}), db);

// Stores a set (file name to text) in IndexedDB as the page would, also
// before the page's first visit.
export const putStoredSet = (page, set) => page.evaluate(set => new Promise((resolve, reject) => {
  const request = indexedDB.open('veltrix', 1);
  request.onupgradeneeded = () => request.result.createObjectStore('records');
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const tx = request.result.transaction('records', 'readwrite');
    tx.objectStore('records').put(Object.fromEntries(Object.entries(set).map(
        ([name, text]) => [name, new TextEncoder().encode(text)])), 'files');
    tx.oncomplete = resolve;
    tx.onabort = () => reject(tx.error);
  };
}), set);

// What IndexedDB holds, read afresh by a reload.
export async function storedAfresh(page, url) {
  await page.reload();
  await openGame(page, url);
  return stored(page);
}

export async function clickCell(page, letter) {
  const {x, y} = await cellCentre(page, letter);
  await page.mouse.click(x, y);
}

// Chooses files in the page's picker, opened by its menu item.
export async function choose(page, paths) {
  const [chooser] = await Promise.all([page.waitForFileChooser({timeout: 15000}),
                                       menuItem(page, 'メニューオプション', 'メニュー記録読込')]);
  if (!chooser.isMultiple()) fail('the picker takes one file only');
  await chooser.accept(paths);
}

// Loads a set through the page's picker, writing its files under scratch.
export async function importSet(page, scratch, files) {
  const dir = mkdtempSync(join(scratch, 'set-'));
  const paths = Object.entries(files).map(([name, text]) => {
    writeFileSync(join(dir, name), text);
    return join(dir, name);
  });
  await choose(page, paths);
}

// The files of a zip archive, name to text, as Python's zipfile reads them
// (each CRC checked).
export function unzip(path) {
  const out = execFileSync('python3', ['-c', 'import json, sys, zipfile\n' +
    'z = zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None\n' +
    'print(json.dumps({i.filename: z.read(i).decode("latin-1") for i in z.infolist()}))', path]);
  return JSON.parse(out.toString());
}

// The editor's OK: the stage goes in once the game's search has said it
// can be solved, and the editor closes.
export async function editorOk(page) {
  await page.click(`.client [data-ctl="${CTL.Command1}"]`);
  await page.waitForFunction(ok => document.querySelector(ok).hidden, {timeout: 10000},
                             `.client [data-ctl="${CTL.Command1}"][data-index="0"]`);
  await waitIdle(page);
}
