// Keeps the page's files so that it loads and plays without the network. Each build has a
// cache of its own, named by a hash of its files. The page itself is asked of the network
// first (the cached one only without it), and it asks for every other file by its build's
// name, so a new build's page gets its own files on its first visit, never an older build's;
// the older cache goes once the new build's is complete.
'use strict';

const build = '@QUARLOW_BUILD@';
const cacheName = 'quarlow-' + build;
const files = ['./', @QUARLOW_FILES@];

self.addEventListener('install', event => {
    event.waitUntil(caches.open(cacheName)
        .then(cache => cache.addAll(files.map(file => new Request(file, { cache: 'no-cache' }))))
        .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
    event.waitUntil(caches.keys()
        .then(names => Promise.all(names
            .filter(name => name.startsWith('quarlow-') && name !== cacheName)
            .map(name => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
    const request = event.request;
    const url = new URL(request.url);
    if (request.method !== 'GET' || url.origin !== self.location.origin) {
        return;
    }
    if (request.mode === 'navigate') {
        event.respondWith(fetch(request).catch(() =>
            caches.open(cacheName).then(cache => cache.match('./'))));
        return;
    }
    // Another build's file is never this cache's.
    const wanted = url.searchParams.get('v');
    if (wanted !== null && wanted !== build) {
        return;
    }
    event.respondWith(caches.open(cacheName)
        .then(cache => cache.match(request, { ignoreSearch: true }))
        .then(kept => kept ?? fetch(request)));
});
