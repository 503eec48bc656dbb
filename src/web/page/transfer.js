// SPDX-License-Identifier: MIT
// Moving records: the three files to and from the player's computer, in one
// backup archive (zip.js, loaded on first use) or as they are.
import {RECORD_FILES} from './contract.js';
import {message} from './boxes.js';
import {send} from './game.js';
import {recordsDir} from './storage.js';
import {text} from './texts.js';

// No data file is larger (stages/FileSystem.h); a bigger one is not read.
const MAX_FILE = 4 << 20;
const reason = err => String((err && (err.name || err.message)) || err);
const zip = () => import('./zip.js');

// The backup, named by the day, saved where the player says (a browser
// with a save picker) or downloaded; a save that fails is reported. The
// download starts within the click, so the browser takes it as the
// player's own.
export async function exportRecords() {
  const day = new Date();
  const name = `veltrix-records-${day.getFullYear()}-${String(day.getMonth() + 1).padStart(2, '0')}-` +
               `${String(day.getDate()).padStart(2, '0')}.zip`;
  try {
    const {writeZip} = await zip();
    const blob = writeZip(RECORD_FILES.map(file => [file, Module.FS.readFile(recordsDir() + '/' + file)]), day);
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

export async function importRecords() {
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

// ImportProblem of web/Storage.h.
const NONE = 0, UNREADABLE = 1, ARCHIVE_BROKEN = 2, ARCHIVE_MISSING = 3;
async function load(chosen) {
  const problem = (kind, archive = '', name = '', detail = '') =>
    Module.ccall('vx_import', 'number', ['number', 'string', 'string', 'string'],
                 [kind, archive, name.replace(/[\r\n]/g, ' '), detail], {async: true});
  const files = new Map();
  // One file may be the archive of three.
  const limit = chosen.length === 1 ? 3 * MAX_FILE + (1 << 16) : MAX_FILE;
  for (const file of chosen) {
    try {
      if (file.size > limit) throw new DOMException('', 'TooLarge');
      files.set(file.name, new Uint8Array(await file.arrayBuffer()));
    } catch (err) {
      return problem(UNREADABLE, '', file.name, reason(err) || 'Error');
    }
  }
  let archive = '';
  if (chosen.length === 1) {
    const {looksLikeZip, readZip} = await zip();
    const [[name, bytes]] = files;
    if (looksLikeZip(bytes)) {
      archive = name;
      files.clear();
      try {
        for (const [inside, content] of readZip(bytes, MAX_FILE)) files.set(inside, content);
      } catch (err) {
        if (!err.kind) throw err;
        return problem(ARCHIVE_BROKEN, archive, err.entry, err.kind);
      }
      const missing = RECORD_FILES.find(n => !files.has(n));
      if (missing) return problem(ARCHIVE_MISSING, archive, missing);
    }
  }
  if (!RECORD_FILES.every(n => files.has(n)))
    return message('VELTRIX', text('page.choose-three', {files: RECORD_FILES.join(text('page.list-separator'))}));
  const FS = Module.FS;
  try { FS.mkdir('/import'); } catch { /* there already */ }
  for (const name of RECORD_FILES) FS.writeFile('/import/' + name, files.get(name));
  let done = 0;
  try {
    done = await problem(NONE, archive);
  } finally {
    for (const name of RECORD_FILES) FS.unlink('/import/' + name);
  }
  if (done) location.reload();
}

