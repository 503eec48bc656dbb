// SPDX-License-Identifier: MIT
// The page's side of the game: it draws what the game says, waits for the
// player where the game waits, and hands every click to the game. It keeps
// no rule and no state of play; all of that is in the WebAssembly, which
// calls the page as VX.<name> (web/WebScreen.cpp, web/Storage.cpp).
import {announce, boardName, whenTabbedIn} from './access.js';
import * as boxes from './boxes.js';
import {KEY_ACTIONS} from './contract.js';
import {end} from './end.js';
import {answerWaiting, gameKey, hasEnded, hint, isBusy, openStage, search, started, takeAnswer,
        takeAnswersMeanwhile} from './game.js';
import {cellMarks} from './marks.js';
import {keydown, menu, menuCheck, menuItem, paste} from './menus.js';
import {lock, settingsPrefix, storageEphemeral, storageOpen, storagePersist, storageReread, unlock} from './storage.js';
import {text} from './texts.js';
import * as win from './window.js';

// The game's texts in one language, fetched when it first needs them: null
// where they cannot be had (a first visit that lost the network).
async function texts(code) {
  try {
    const response = await fetch(`texts-${code}.txt`);
    return response.ok ? await response.text() : null;
  } catch {
    return null;
  }
}

globalThis.VX = {
  window: win.window_, menu, menuItem, menuCheck, label: win.label, labelColor: win.labelColor, letterPlates: win.letterPlates, picture: win.picture, button: win.button,
  setText: win.setText, setVisible: win.setVisible, setPicture: win.setPicture, cellMarks, name: win.name, hint,
  message: boxes.message, dialog: boxes.dialog, dialogLabel: boxes.dialogLabel, dialogPicture: boxes.dialogPicture,
  dialogTextBox: boxes.dialogTextBox, dialogEntry: boxes.dialogEntry, dialogGroup: boxes.dialogGroup,
  dialogOption: boxes.dialogOption, dialogOk: boxes.dialogOk, dialogRun: boxes.dialogRun,
  dialogEntryText: boxes.dialogEntryText, dialogOptionChosen: boxes.dialogOptionChosen, beep: boxes.beep, end,
  dialogOptionName: boxes.dialogOptionName, ask: boxes.ask, copy: boxes.copy, paste: boxes.paste,
  search, takeAnswer, started, announce, boardName,
  // The overview, loaded when first opened: it is no part of the first board.
  async overviewOpen(...args) {
    overview = overview || await import('./overview.js');
    overview.open(...args, {answerWaiting, takeAnswersMeanwhile});
  },
  overviewCounts: (...args) => overview.counts(...args),
  overviewEntry: (...args) => overview.entry(...args),
  overviewRun: () => overview.run(),
  overviewClose: () => overview.close(),
  dialogCheck: boxes.dialogCheck, dialogChecked: boxes.dialogChecked,
  storageOpen, storageReread, storagePersist, storageEphemeral, lock, unlock, settingsPrefix, ready: win.ready,
  texts, text,
  get busy() { return isBusy(); },
};
let overview = null;
document.addEventListener('keydown', keydown);
// Reached by Tab, the board shows its cursor, as the cursor keys' first press does.
whenTabbedIn(() => gameKey(KEY_ACTIONS.cursorClick));
document.addEventListener('paste', paste);
// A link to a stage given while the page is open.
window.addEventListener('hashchange', () => {
  if (!location.hash.startsWith('#stage=')) return;
  const link = location.hash;
  history.replaceState(null, '', location.pathname + location.search);
  openStage(link);
});

// The board's part of the font, which index.html preloads, made ready while
// the game starts: the board's first layout then finds it in, instead of
// laying out in a fallback font first and again when it comes.
document.fonts.load('bold 16px "Veltrix Gothic"').catch(() => {});

// Emscripten's script takes its settings from the global Module.
globalThis.Module = {
  print: () => {},
  printErr: text => console.warn(text),
};

// A first visit whose script or WebAssembly does not arrive says so, in
// both languages, with a button to try again.
function notLoaded() {
  document.getElementById('stage').hidden = true;
  document.getElementById('noload').hidden = false;
}
document.getElementById('retry').addEventListener('click', () => location.reload());

// A trap in the WebAssembly, or a failure no one waits for, would leave a
// dead board: the game ends with the report instead, as after a fatal
// error, where the player may save the files or start again. Before the
// game runs, it is a load that failed.
function crashed(reason) {
  if (hasEnded()) return;
  if (!Module.calledRun) { notLoaded(); return; }
  end(reason instanceof Error ? `${reason.name}: ${reason.message}` : String(reason));
}
Module.onAbort = what => crashed(`Aborted(${what === undefined ? '' : what})`);
window.addEventListener('unhandledrejection', ev => crashed(ev.reason));
window.addEventListener('error', ev => crashed(ev.error || ev.message));

if (typeof WebAssembly !== 'object') {
  document.getElementById('nowasm').hidden = false;
} else {
  // The service worker fills its cache only once the board is drawn, from
  // the browser's HTTP cache where it can: before, it would fetch the game
  // a second time while the player waits for the first.
  if ('serviceWorker' in navigator) {
    win.boardDrawn.then(() => navigator.serviceWorker.register('sw.js')).catch(() => {});
  }
  // The WebAssembly fetched here, so that one that does not arrive is
  // noticed (Emscripten's own fetch leaves a failed request unanswered):
  // the module index.html began to compile, else its bytes fetched again.
  globalThis.Module.instantiateWasm = (imports, received) => {
    const bytes = () => fetch('veltrix.wasm', {credentials: 'same-origin'}).then(r => {
      if (!r.ok) throw new Error(`veltrix.wasm: ${r.status}`);
      return r.arrayBuffer();
    });
    Promise.resolve(globalThis.veltrixWasm)
      .then(module => module ? WebAssembly.instantiate(module, imports).then(instance => ({instance, module}))
                             : Promise.reject(new Error('not compiled')))
      .catch(() => bytes().then(b => WebAssembly.instantiate(b, imports)))
      .then(r => received(r.instance, r.module), notLoaded);
    return {};
  };
  const script = document.createElement('script');
  script.src = 'veltrix.js';
  script.onerror = notLoaded;
  document.body.appendChild(script);
}
