// SPDX-License-Identifier: MIT
// The hint's search off the page's thread: each message is a position the
// game copied out, each answer the jump FindHint gives (hint.js).
'use strict';

const waiting = [];
let ready = false;

function answer({id, readable, board, lastLanding, jumpsLeft}) {
  postMessage({id, found: Module._vx_hint(readable, board, lastLanding, jumpsLeft)});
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
