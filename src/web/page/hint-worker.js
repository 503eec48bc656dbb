// SPDX-License-Identifier: MIT
// The searches off the page's thread: each message is a position the game
// copied out for a hint, answered with the jump FindHint gives (book: false,
// the search's even where the hint book holds the position), or one of the
// game's other searches, answered with what RunSearch found (hint.js).
'use strict';

const waiting = [];
let ready = false;

function answer(data) {
  if (!data.search) {
    const {id, readable, board, lastLanding, jumpsLeft, start, book = true} = data;
    postMessage({id, found: Module._vx_hint(readable, board, lastLanding, jumpsLeft, start, book ? 1 : 0)});
    return;
  }
  const {kind, board, stars, seedLo, seedHi, taken} = data.search;
  const list = Module._malloc(4 * Math.max(1, taken.length)), out = Module._malloc(4 * 9);
  Module.HEAPU32.set(taken, list >> 2);
  Module._vx_search(kind, board, stars, seedLo, seedHi, list, taken.length, out);
  const numbers = Array.from(Module.HEAP32.subarray(out >> 2, (out >> 2) + 9));
  Module._free(list);
  Module._free(out);
  postMessage({answer: numbers});
}

var Module = {
  print: () => {},
  printErr: text => console.warn(text),
  onRuntimeInitialized() {
    ready = true;
    for (const asked of waiting.splice(0)) answer(asked);
  },
};

onmessage = event => { if (ready) answer(event.data); else waiting.push(event.data); };
importScripts('hint.js');
