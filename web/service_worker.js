// The page's service worker (assemble_site.js writes it into the site with the list of
// the site's files and a version made from their contents): once the page has been
// opened, every file of it is kept in the browser, so that it opens and runs without
// a connection (a field without signal). Each file comes from what is kept, and from
// the server only where nothing is; a new build is a new version, whose files are
// fetched whole when the browser next looks for the worker, the old ones dropped.
'use strict';
const version = '@VERSION@';
const files = @FILES@;
const kept = `acrewise-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kept).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('acrewise-') && name !== kept)
                                        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kept)
      .then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((found) => found || fetch(request)));
});
