// SPDX-License-Identifier: MIT
// The records: the stored set as one IndexedDB record. The game reads and
// writes its files in Emscripten's file system in memory; here the set goes
// to IndexedDB and back as a single record, so a save lands whole or not at
// all. (IDBFS keeps one record a file and, when one put fails, lets the
// others of its transaction commit.)
import {text} from './texts.js';

let fs = null, dir = null, unlockLock = null;
const reason = err => String((err && (err.name || err.message)) || err || 'IndexedDB');
let db = null;
// A name the stored set may bring into the records' folder: a .txt of no
// other folder. Which files form the set is the game's to say (persist).
const plainName = name => /^[A-Za-z0-9_+-][A-Za-z0-9._+-]*\.txt$/.test(name);

// Where the game keeps its files in memory.
export const recordsDir = () => dir;

function openDb() {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open('veltrix', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('records');
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
    request.onblocked = () => reject(new Error('blocked'));
  });
}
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

export async function storageOpen(path, FS) {
  fs = FS; dir = path.replace(/\/$/, '');
  FS.mkdir(dir);
  try {
    if (!window.indexedDB) throw new Error(text('page.no-indexeddb'));
    db = await openDb();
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
      const tx = db.transaction('records', 'readwrite');
      tx.objectStore('records').put(set, 'files');
      tx.oncomplete = () => resolve(null);
      tx.onabort = () => resolve(reason(tx.error));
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
    navigator.locks.request('veltrix-records', () => {
      granted();
      return new Promise(release => { unlockLock = release; });
    });
  });
}
export function unlock() {
  if (unlockLock) { unlockLock(); unlockLock = null; }
}
