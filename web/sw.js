// The game's service worker: keeps the game playable without a network after the first visit.
// tools/web_publish.mjs prepends `self.vindrelBuild` = { version, shell: [...] }, the build's
// content hash and the files that make the page start (the page, its module, data, manifest and
// icons).
// - Install precaches the shell into a cache named after the version; activate deletes every
//   other version's cache, so an update replaces the cache as one piece.
// - The page (navigations): the network first, so an update is seen at once; the cached page
//   when offline.
// - Everything else of ours (content-hashed files, stage pictures): the cache first, else the
//   network, and what comes back is cached; but a picture asked for by a page of another build
//   (X-Vindrel-Version) comes from the network, uncached. The page's
//   picture fetcher also writes what it fetched into the same cache (web_asset_fetcher.cpp),
//   so the first days' pictures are kept even when they arrived before this worker took over.
'use strict';
var CACHE = 'vindrel-' + self.vindrelBuild.version;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(self.vindrelBuild.shell);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('vindrel-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

function cached(request) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: request.mode === 'navigate' });
  });
}

function fetchAndKeep(request) {
  return fetch(request).then(function (response) {
    if (response.ok && response.type === 'basic') {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { return cache.put(request, copy); });
    }
    return response;
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetchAndKeep(request).catch(function () {
      return cached(request).then(function (hit) {
        return hit || caches.open(CACHE).then(function (cache) { return cache.match('./'); })
          .then(function (page) { return page || Response.error(); });
      });
    }));
    return;
  }
  // A page of another build (new, while this older worker still serves it) gets the network's
  // files, not this build's, and they are not kept here: its own worker keeps them.
  var asking = request.headers.get('X-Vindrel-Version');
  if (asking && asking !== self.vindrelBuild.version) {
    event.respondWith(fetch(request));
    return;
  }
  event.respondWith(cached(request).then(function (hit) { return hit || fetchAndKeep(request); }));
});
