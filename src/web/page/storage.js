// SPDX-License-Identifier: MIT
// The records: the stored set as one IndexedDB record. The game reads and
// writes its files in Emscripten's file system in memory; here the set goes
// to IndexedDB and back as a single record, so a save lands whole or not at
// all. (IDBFS keeps one record a file and, when one put fails, lets the
// others of its transaction commit.)
import {text} from './texts.js';

let fs = null, dir = null, unlockLock = null;

// Each copy of the site on one address (a stable one at /, a test one at
// /next/) keeps its own records, settings and tabs' lock, by its path: the
// scope of its service worker, which lies beside the page. The copy at the
// root keeps the names every copy used before, and so the records stored
// then.
const SCOPE = new URL('./', location.href).pathname;
const ROOT = SCOPE === '/';
const OLD_DB = 'veltrix';
const DB = ROOT ? OLD_DB : 'veltrix ' + SCOPE;
const LOCK = ROOT ? 'veltrix-records' : 'veltrix-records ' + SCOPE;
// The settings of this copy, in local storage: this prefix, then the name.
export const settingsPrefix = ROOT ? 'veltrix.' : 'veltrix' + SCOPE + '.';
const reason = err => String((err && (err.name || err.message)) || err || 'IndexedDB');
let db = null;
// A name the stored set may bring into the records' folder: a .txt of no
// other folder. Which files form the set is the game's to say (persist).
const plainName = name => /^[A-Za-z0-9_+-][A-Za-z0-9._+-]*\.txt$/.test(name);

// Where the game keeps its files in memory.
export const recordsDir = () => dir;

// The copy's database; `made` says whether this visit made it.
function openDb(name = DB) {
  return new Promise((resolve, reject) => {
    let made = false;
    const request = indexedDB.open(name, 1);
    request.onupgradeneeded = () => { made = true; request.result.createObjectStore('records'); };
    request.onsuccess = () => resolve({db: request.result, made});
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('blocked'));
  });
}
// The set stored before copies had their own, or null; the old database is
// neither made nor changed.
function oldSet() {
  return new Promise(resolve => {
    const request = indexedDB.open(OLD_DB);
    request.onupgradeneeded = () => request.transaction.abort();  // there was none
    request.onerror = () => resolve(null);
    request.onsuccess = () => {
      const old = request.result;
      try {
        const get = old.transaction('records').objectStore('records').get('files');
        get.onsuccess = () => { old.close(); resolve(get.result || null); };
        get.onerror = () => { old.close(); resolve(null); };
      } catch {
        old.close();
        resolve(null);
      }
    };
  });
}
const put = set => new Promise((resolve, reject) => {
  const tx = db.transaction('records', 'readwrite', {durability: 'strict'});
  tx.objectStore('records').put(set, 'files');
  tx.oncomplete = () => resolve();
  tx.onabort = () => reject(tx.error);
});
// The stored set into the file system; files of no stored set stay.
function readSet() {
  return new Promise((resolve, reject) => {
    const tx = db.transaction('records', 'readonly');
    const request = tx.objectStore('records').get('files');
    request.onsuccess = () => {
      try {
        const set = request.result;
        if (set) for (const name of Object.keys(set)) if (plainName(name)) fs.writeFile(dir + '/' + name, set[name]);
        resolve();
      } catch (err) {
        reject(err);
      }
    };
    tx.onabort = () => reject(tx.error);
  });
}

// The database opened as soon as the page runs, beside the WebAssembly's
// download and compiling rather than after them; the set is read only when
// the game asks, under the tabs' lock.
const opening = window.indexedDB ? openDb() : Promise.reject(new Error(text('page.no-indexeddb')));
opening.catch(() => {});  // the game is told when it asks

export async function storageOpen(path, FS) {
  fs = FS; dir = path.replace(/\/$/, '');
  FS.mkdir(dir);
  try {
    let made;
    ({db, made} = await opening);
    // A copy off the root, on its first visit, starts from the records the
    // whole address kept before (the root's keep them too).
    if (made && !ROOT) {
      const set = await oldSet();
      if (set) await put(set);
    }
    await readSet();
    return null;
  } catch (err) {
    db = null;
    return reason(err);
  }
}
// null when the set was read afresh, else the reason.
export async function storageReread() {
  if (!db) return null;
  try {
    await readSet();
    return null;
  } catch (err) {
    return reason(err);
  }
}
// The files named, as they are now, in one transaction: the set as the
// game says it is (InPlayerSet), which holds the three, which shipped
// library they came from, and those an upgrade kept.
export function storagePersist(names) {
  if (!db) return Promise.resolve('IndexedDB');
  return new Promise(resolve => {
    try {
      const set = {};
      for (const name of names) set[name] = fs.readFile(dir + '/' + name);
      // Strict: on disk before the game goes on, as the desktop flushes
      // its files.
      put(set).then(() => resolve(null), err => resolve(reason(err)));
    } catch (err) {
      resolve(reason(err));
    }
  });
}
// The stored set deleted, for a start again from the shipped library.
export async function storageForget() {
  if (db) await new Promise(done => {
    const tx = db.transaction('records', 'readwrite');
    tx.objectStore('records').delete('files');
    tx.oncomplete = tx.onabort = done;
  });
}
// One lock for every tab of the game, around each save's read and write.
export async function lock() {
  if (!navigator.locks) return;
  await new Promise(granted => {
    navigator.locks.request(LOCK, () => {
      granted();
      return new Promise(release => { unlockLock = release; });
    });
  });
}
export function unlock() {
  if (unlockLock) { unlockLock(); unlockLock = null; }
}
// Whether the stored set lasts only as long as the window (a private
// window: not persisted, and a quota of memory rather than of disk), to be
// told once while it lasts.
const EPHEMERAL_QUOTA = 1 << 30;
export async function storageEphemeral() {
  try {
    if (!db || !navigator.storage || !navigator.storage.estimate) return false;
    if (navigator.storage.persisted && await navigator.storage.persisted()) return false;
    const {quota} = await navigator.storage.estimate();
    if (!(quota < EPHEMERAL_QUOTA) || localStorage.getItem(settingsPrefix + 'PrivateTold')) return false;
    localStorage.setItem(settingsPrefix + 'PrivateTold', '1');
    return true;
  } catch {
    return false;
  }
}
