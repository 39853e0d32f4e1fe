// Loads the game: fetches game.js, game.wasm and game.data with a progress
// bar of the bytes received, then starts the module with them. Registers the
// service worker that keeps the page playable offline. window.gameProbe()
// reads the running game's state (tests, frame figures). Once the game runs,
// the phone's back gesture opens the game's menu instead of leaving the page,
// and the screen is kept awake while the page is shown.
"use strict";
(() => {
  const files = ["game.js", "game.wasm", "game.data"];
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());

  const showError = (text) => {
    loading.classList.remove("done");
    loading.classList.add("failed");
    status.textContent = text;
  };

  // Each file's bytes so far and its size (when the server says it).
  const received = new Map();
  const expected = new Map();
  const showProgress = () => {
    let got = 0, total = 0, known = true;
    for (const name of files) {
      got += received.get(name) || 0;
      if (expected.has(name)) total += expected.get(name); else known = false;
    }
    const megabytes = (bytes) => (bytes / 1048576).toFixed(1);
    if (known && total > 0) {
      fill.style.width = `${Math.min(100, (100 * got) / total)}%`;
      status.textContent = `Loading… ${megabytes(got)} of ${megabytes(total)} MB`;
    } else {
      status.textContent = `Loading… ${megabytes(got)} MB`;
    }
  };

  const fetchWithProgress = async (name) => {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
    const length = Number(response.headers.get("Content-Length"));
    // A compressed answer's length is not the length of what the stream gives.
    if (length > 0 && !response.headers.get("Content-Encoding")) expected.set(name, length);
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
      received.set(name, size);
      showProgress();
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
    return bytes.buffer;
  };

  // The back gesture (or button) steps back through the page's history: one
  // entry of our own stands before the page, so going back lands on it, and
  // the game hears it as its menu key; the entry is put back for the next time.
  const catchBackGesture = () => {
    history.pushState({ forestCamp: "playing" }, "");
    window.addEventListener("popstate", () => {
      history.pushState({ forestCamp: "playing" }, "");
      Module._GameBackGesture();
    });
  };

  // The screen stays on while the game is shown (where the browser offers a
  // wake lock); the browser drops the lock when the page is hidden, so it is
  // asked for again when the page comes back.
  let wakeLock = null;
  const keepAwake = () => {
    const request = () => {
      if (!("wakeLock" in navigator) || document.visibilityState !== "visible" || wakeLock) return;
      navigator.wakeLock.request("screen").then((lock) => {
        wakeLock = lock;
        window.gameWakeLock = true;
        lock.addEventListener("release", () => { wakeLock = null; window.gameWakeLock = false; });
      }).catch((error) => console.log(`the screen may dim: ${error.message}`));
    };
    document.addEventListener("visibilitychange", request);
    request();
  };

  const start = async () => {
    const [script, wasm, data] = await Promise.all(files.map(fetchWithProgress));
    status.textContent = "Starting…";
    window.Module = {
      canvas,
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onGameStatus: (kind, text) => {
        if (kind === "first-frame") {
          loading.classList.add("done");
          window.gameFirstFrame = true;
          catchBackGesture();
          keepAwake();
        } else if (kind === "error") {
          showError(`The game cannot start: ${text}`);
        }
      },
      onAbort: (reason) => showError(`The game stopped: ${reason}`),
    };
    window.gameProbe = () => JSON.parse(Module.UTF8ToString(Module._GameProbe()));
    const element = document.createElement("script");
    element.src = URL.createObjectURL(new Blob([script], { type: "text/javascript" }));
    element.onerror = () => showError("The game's script could not run.");
    document.body.appendChild(element);
  };

  if (!("WebGL2RenderingContext" in window)) {
    showError("This browser cannot draw the game (it has no WebGL 2).");
    return;
  }
  start().catch((error) => showError(`The game could not be loaded (${error.message}). Check the connection and reload.`));

  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn(`no offline play: ${error}`));
  }
})();
