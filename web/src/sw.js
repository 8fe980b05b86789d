// The page's service worker: keeps every file of the page, so that it opens
// and runs without a network once visited. A new version (another
// tavix-version.js) replaces the kept copies.
const kFiles = ['./', 'index.html', 'style.css', 'app.js', 'tavix.js', 'tavix-worker.js',
  'tavix-version.js', 'tavix-engine.mjs', 'tavix-engine.wasm', 'BASEWRD1.txt', 'BASEWRD2.txt',
  'BASEWRD3.txt', 'manifest.webmanifest', 'icon.svg', 'vendor/fflate.js',
  'vendor/write-excel-file.min.js'];
const kCache = 'tavix-__VERSION__';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((c) => c.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== kCache).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((hit) => hit ?? fetch(event.request)));
});
