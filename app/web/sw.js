// The page's service worker: keeps one version of the page (its html, code,
// content and icons) so that the game starts with no network after one
// visit. The page and its parts come from this copy, the network is not
// asked; a new version is taken when the server has one: the browser finds
// this file changed, the new worker keeps the new version, takes over and
// drops the old one, and the next start plays it. finish-page.py writes the
// version and the list of files.
var VERSION = /*HB_VERSION*/'';
var FILES = /*HB_FILES*/[];
var CACHE = 'hoofbeat-' + VERSION;

self.addEventListener('install', function(event) {
  // The page registers this worker once it has downloaded its parts, so the
  // hashed files come out of the browser's cache, not over the network again.
  event.waitUntil(caches.open(CACHE).then(function(cache) {
    return cache.addAll(FILES);
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(keys) {
    return Promise.all(keys.filter(function(k) { return k.indexOf('hoofbeat-') === 0 && k !== CACHE; })
      .map(function(k) { return caches.delete(k); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page's address may carry options and tags: it is the same page.
  var scope = new URL(self.registration.scope);
  var path = url.pathname.indexOf(scope.pathname) === 0 ? url.pathname.slice(scope.pathname.length) : null;
  if (path === '') path = 'hoofbeat.html';
  if (path === null || FILES.indexOf(path) < 0) return;
  event.respondWith(caches.open(CACHE).then(function(cache) {
    return cache.match(path).then(function(hit) { return hit || fetch(request); });
  }));
});
