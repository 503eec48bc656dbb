// SPDX-License-Identifier: MIT
// Moving records: the three files to and from the player's computer, in one
// backup archive (made by the game: stages/Archive.h) or as they are.
import {send} from './game.js';

const BACKUP = '/backup.zip';  // web/Storage.h's kBackupPath
// No data file is larger (stages/FileSystem.h); a bigger one is not read.
const MAX_FILE = 4 << 20;
const reason = err => String((err && (err.name || err.message)) || err);

// The backup, named by the day, saved where the player says (a browser
// with a save picker) or downloaded; a save that fails is reported. The
// archive is made at once, inside the click, so the browser takes the
// download as the player's own.
export async function exportRecords() {
  if (!await Module.ccall('vx_backup', 'number', [], [], {async: true})) return;
  const bytes = Module.FS.readFile(BACKUP);
  Module.FS.unlink(BACKUP);
  const day = new Date();
  const name = `veltrix-records-${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-` +
               `${String(day.getDate()).padStart(2, '0')}.zip`;
  const blob = new Blob([bytes], {type: 'application/zip'});
  try {
    if (window.showSaveFilePicker) {
      let file;
      try {
        file = await window.showSaveFilePicker({suggestedName: name,
                                                types: [{accept: {'application/zip': ['.zip']}}]});
      } catch (err) {
        if (err && err.name === 'AbortError') return;  // the player closed the picker
        throw err;
      }
      const out = await file.createWritable();
      await out.write(blob);
      await out.close();
      return;
    }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  } catch (err) {
    await Module.ccall('vx_backup_failed', null, ['string'], [reason(err)], {async: true});
  }
}

// One picker: the backup archive, or the three files chosen together. The
// game reads them and reports what it cannot; every way a file fails to be
// read goes to the game as its reason, and play goes on.
let waiting = null;  // the import waiting for the picker: called with the files chosen
let listening = false;
function listen(picker) {
  if (listening) return;
  listening = true;
  const answer = files => {
    const done = waiting;
    waiting = null;
    if (done) done(files);
    // Files chosen after the import gave up on the picker (a cancel that
    // came first, a focus that came back early) are loaded all the same.
    else if (files.length) send(() => load(files));
  };
  picker.addEventListener('change', () => answer([...picker.files]));
  picker.addEventListener('cancel', () => answer([]));
  // Where a closed picker sends no cancel, the window's focus comes back.
  window.addEventListener('focus', () => setTimeout(() => { if (waiting && !picker.files.length) answer([]); }, 1000));
}

async function importRecords() {
  if (!await Module.ccall('vx_can_import', 'number', [], [], {async: true})) return;
  const picker = document.getElementById('import');
  listen(picker);
  picker.value = '';
  const files = await new Promise(resolve => {
    waiting = resolve;
    picker.click();
  });
  if (files.length) await load(files);
}

async function load(files) {
  const FS = Module.FS;
  try { FS.mkdir('/import'); } catch { /* there already */ }
  const lines = [];
  for (const [k, file] of files.entries()) {
    let why = '';
    try {
      if (file.size > MAX_FILE) why = 'TooLarge';
      else FS.writeFile('/import/' + k, new Uint8Array(await file.arrayBuffer()));
    } catch (err) {
      why = reason(err) || 'Error';
    }
    lines.push(file.name.replace(/[\t\n\r]/g, ' ') + (why ? '\t' + why : ''));
  }
  let done = 0;
  try {
    done = await Module.ccall('vx_import', 'number', ['string'], [lines.join('\n')], {async: true});
  } finally {
    for (const k of files.keys()) try { FS.unlink('/import/' + k); } catch { /* not written */ }
  }
  if (done) location.reload();
}

// The menu items the page answers itself.
export const pageItems = {'メニュー記録保存': exportRecords, 'メニュー記録読込': importRecords};
