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
// Each file with the hash of its content, as the page's build wrote it.
const FILES = ['@FILES@'];
const SCOPE = new URL(self.registration.scope).pathname;
// The scope encoded, so that no scope's prefix is another's.
const OWN = 'veltrix ' + encodeURIComponent(SCOPE) + ' ';
const CACHE = OWN + VERSION;
// What versions before scoped caches called theirs; the copy at the root
// takes them over, as it takes over the records they kept.
const UNSCOPED = /^veltrix-[0-9a-f]{16}$/;

// The page registers the worker once its board is drawn, so the files it
// loaded are in the browser's HTTP cache: each is taken from there when its
// content is this version's (the browser checks the hash), else fetched
// afresh; a file that still differs (a newer version being put up) fails
// the install, which the next visit tries again. So no version is mixed
// with another, and nothing is fetched twice.
self.addEventListener('install', event => {
  const get = ([file, integrity]) => fetch(file, {integrity})
    .catch(() => fetch(file, {integrity, cache: 'reload'}))
    .then(response => {
      if (!response.ok) throw new Error(file + ': ' + response.status);
      return [file, response];
    });
  // Where the browser can, it answers from this version's cache itself,
  // without starting the worker first (a repeat visit's every request waited
  // for that); an address with a query still comes to the fetch handler.
  const routed = event.addRoutes
    ? event.addRoutes({condition: {requestMethod: 'GET', urlPattern: {search: ''}}, source: {cacheName: CACHE}})
      .catch(() => {})
    : null;
  event.waitUntil(Promise.all([caches.open(CACHE), Promise.all(FILES.map(get)), routed])
    .then(([cache, got]) => Promise.all(got.map(([file, response]) => cache.put(file, response)))));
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
