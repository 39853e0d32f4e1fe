// Keeps the page playable offline: the build's files are cached when this
// worker installs and answered from the cache afterwards. The cache is named
// after the build; a new build changes this file, so the browser installs
// the new worker, which caches the new files and drops the old cache.
"use strict";
const CACHE = "forest-camp-@BUILD_ID@";
const FILES = ["./", "index.html", "loader.js", "game.js", "game.wasm", "game.data",
               "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png"];

self.addEventListener("install", (event) => {
  // Past the browser's HTTP cache, so that the new build's files are the ones kept.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith("forest-camp-") && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
