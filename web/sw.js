// The game's service worker: keeps the page, its script, wasm, packed files, manifest and icons
// in a cache named after the build, so the game starts without a network after the first visit.
// A new build brings a new worker (its version below changes with every built file): it fills a
// cache of its own, takes over, deletes the caches of older builds and tells the open pages.
'use strict';

const version = '@STEELWAVE_CACHE_VERSION@';
const cachePrefix = 'steelwave-';
const cacheName = cachePrefix + version;
const files = ['./', 'index.html', 'steelwave.js', 'steelwave.wasm', 'steelwave.data', 'steelwave_sounds.js',
  'steelwave_sounds.wasm', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png'];

self.addEventListener('install', (event) => {
  // Straight from the network: an older copy in the browser's HTTP cache would mix builds.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

// Pages that ran an older build are told, so they can offer a restart into this one.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => {
    const older = names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName);
    return Promise.all(older.map((name) => caches.delete(name)))
      .then(() => self.clients.claim())
      .then(() => (older.length ? self.clients.matchAll({ type: 'window' }) : []))
      .then((pages) => pages.forEach((page) => page.postMessage({ type: 'steelwave-new-build', version })));
  }));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page's own address with any query (?arena=...) is the page.
  const page = request.mode === 'navigate';
  event.respondWith(caches.open(cacheName).then((cache) =>
    cache.match(page ? 'index.html' : request, { ignoreSearch: page }).then((cached) => cached || fetch(request))));
});
