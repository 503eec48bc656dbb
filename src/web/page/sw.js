// SPDX-License-Identifier: MIT
// The game's files, cached on the first visit so that it starts with no
// network. Each version has a cache of its own, filled whole before it takes
// over, so a page never mixes script of one version with WebAssembly of
// another; the old cache goes once no page uses it any more.
'use strict';
const VERSION = 'veltrix-@VERSION@';
const FILES = ['./', '@FILES@'];

// Past the browser's HTTP cache, which could still hold the old version's
// files.
self.addEventListener('install', event => {
  event.waitUntil(caches.open(VERSION).then(cache =>
    cache.addAll(FILES.map(file => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys().then(names =>
    Promise.all(names.filter(n => n.startsWith('veltrix-') && n !== VERSION).map(n => caches.delete(n)))
  ).then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(VERSION).then(cache =>
    cache.match(event.request, {ignoreSearch: true}).then(hit => hit || fetch(event.request))));
});
