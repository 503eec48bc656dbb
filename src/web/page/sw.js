// SPDX-License-Identifier: MIT
// The game's files, cached on the first visit so that it starts with no
// network. Each version has a cache of its own, filled whole before it takes
// over, so a page never mixes script of one version with WebAssembly of
// another; the old cache goes once no page uses it any more.
//
// Two copies of the site on one address (a stable one at / and a test one
// at /next/) share the origin's caches: each copy names its caches by its
// own scope and drops only its own old ones.
'use strict';
const VERSION = '@VERSION@';
const FILES = ['./', '@FILES@'];
const SCOPE = new URL(self.registration.scope).pathname;
// The scope encoded, so that no scope's prefix is another's.
const OWN = 'veltrix ' + encodeURIComponent(SCOPE) + ' ';
const CACHE = OWN + VERSION;
// What versions before scoped caches called theirs; the copy at the root
// takes them over, as it takes over the records they kept.
const UNSCOPED = /^veltrix-[0-9a-f]{16}$/;

// Past the browser's HTTP cache, which could still hold the old version's
// files.
self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache =>
    cache.addAll(FILES.map(file => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', event => {
  const old = name => (name.startsWith(OWN) && name !== CACHE) || (SCOPE === '/' && UNSCOPED.test(name));
  event.waitUntil(caches.keys().then(names => Promise.all(names.filter(old).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(cache =>
    cache.match(event.request, {ignoreSearch: true}).then(hit => hit || fetch(event.request))));
});
