// SPDX-License-Identifier: MIT
// Moving records: the three files to and from the player's computer.
import {RECORD_FILES} from './contract.js';
import {text} from './texts.js';
import {message} from './boxes.js';
import {recordsDir} from './storage.js';

// Each file downloads byte for byte as stored, CR LF and all.
export async function exportRecords() {
  for (const name of RECORD_FILES) {
    const bytes = Module.FS.readFile(recordsDir() + '/' + name);
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
}

// One picker, the three files chosen together; the game reads them.
function importRecords() {
  return new Promise(resolve => {
    const picker = document.getElementById('import');
    picker.value = '';
    const chosen = async () => {
      picker.removeEventListener('change', chosen);
      window.removeEventListener('focus', cancelled);
      const files = new Map([...picker.files].map(f => [f.name, f]));
      if (!RECORD_FILES.every(n => files.has(n))) {
        if (files.size) await message('VELTRIX', text('page.choose-three', {files: RECORD_FILES.join(text('page.list-separator'))}));
        resolve();
        return;
      }
      const FS = Module.FS;
      try { FS.mkdir('/import'); } catch { /* there already */ }
      for (const name of RECORD_FILES)
        FS.writeFile('/import/' + name, new Uint8Array(await files.get(name).arrayBuffer()));
      const done = await Module.ccall('vx_import', 'number', [], [], {async: true});
      for (const name of RECORD_FILES) FS.unlink('/import/' + name);
      if (done) location.reload(); else resolve();
    };
    // A closed picker sends no change: the window's focus comes back.
    const cancelled = () => setTimeout(() => { if (!picker.files.length) chosen(); }, 500);
    picker.addEventListener('change', chosen);
    window.addEventListener('focus', cancelled);
    picker.click();
  });
}
// The menu items the page answers itself.
export const pageItems = {'メニュー記録保存': exportRecords, 'メニュー記録読込': importRecords};
