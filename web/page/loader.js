// Loads the game: fetches game.js, game.wasm and game.data with a progress
// bar of the bytes received, then starts the module with them, once no other
// tab of this browser plays (two would overwrite each other's saves). Shows
// on the game when a save cannot be kept. Registers the service worker that
// keeps the page playable offline. window.gameProbe() reads the running
// game's state (tests, frame figures), window.gameObject(name) one of the
// level's well-known objects by its name. Once the game runs, the phone's back
// gesture opens the game's menu instead of leaving the page, and the screen
// is kept awake while the page is shown.
"use strict";
(() => {
  const files = ["game.js", "game.wasm", "game.data"];
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const notice = document.getElementById("notice");
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());

  const showError = (text) => {
    loading.classList.remove("done");
    loading.classList.add("failed");
    status.textContent = text;
  };

  // Each file's bytes so far and its size (when the server says it).
  const received = new Map();
  const expected = new Map();
  let waiting = false; // for another tab: its message stays
  const showProgress = () => {
    if (waiting) return;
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
    // A compressed answer's length is not the length of what the stream gives;
    // the page's own server tells the decoded one.
    const length = Number(response.headers.get(response.headers.get("Content-Encoding") ? "X-Decoded-Length"
                                                                                         : "Content-Length"));
    if (length > 0) expected.set(name, length);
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

  // Resolves once this tab may play: it holds the game's lock (Web Locks) for
  // as long as it lives. Pages that are not secure (a phone on the local
  // network over http) have no Web Locks: there the tabs ask each other on a
  // broadcast channel, and one that is asked while playing, or while asking
  // itself with the lower number, answers that it has the game.
  let retired = false; // this tab gave the game to another one
  const blocked = () => {
    waiting = true;
    loading.classList.remove("done");
    loading.classList.add("failed");
    status.textContent = "The game is open in another tab or window. It starts here once that one is closed.";
  };
  const playAlone = () => new Promise((granted) => {
    const hold = () => { granted(); return new Promise(() => {}); };
    if (navigator.locks) {
      navigator.locks.request("forest-camp", { ifAvailable: true }, (lock) => {
        if (lock) return hold();
        blocked();
        navigator.locks.request("forest-camp", hold);
        return undefined;
      });
      return;
    }
    if (!("BroadcastChannel" in window)) { granted(); return; }
    const channel = new BroadcastChannel("forest-camp");
    const id = Math.random();
    let playing = false, refused = false;
    // A tab claiming the game is answered by the tab playing and by a claiming
    // one with a lower number; a playing tab that looks again, by one playing.
    channel.onmessage = ({ data }) => {
      if (data.ask !== undefined && data.ask !== id && (playing || (!data.playing && id < data.ask)))
        channel.postMessage({ taken: data.ask });
      if (data.taken === id) refused = true;
    };
    // Asks whether another tab has the game; `then` gets the answer.
    const ask = (then) => {
      refused = false;
      channel.postMessage({ ask: id, playing });
      setTimeout(() => then(refused), 500);
    };
    const claim = () => ask((taken) => {
      if (taken) { blocked(); setTimeout(claim, 1000); return; }
      playing = true;
      granted();
    });
    claim();
    // A tab frozen in the background (phones freeze them) cannot answer, so
    // another may have started meanwhile. Back in view, a playing tab asks
    // again; when another tab has the game, this one stops its frames and
    // keeps no more saves, then reloads once the other is closed (its save
    // is the later one).
    const leaveWhenFree = () => ask((taken) => (taken ? setTimeout(leaveWhenFree, 1000) : location.reload()));
    // The game saves as it comes back in view: that save waits for the answer.
    const lookAgain = () => {
      if (!playing || document.hidden) return;
      const storage = window.Module?.storage;
      storage?.hold();
      ask((taken) => {
        if (!taken || !playing) {
          storage?.release();
          return;
        }
        playing = false;
        retired = true;
        if (storage) {
          storage.retired = true;
          Module.pauseMainLoop();
        }
        blocked();
        leaveWhenFree();
      });
    };
    document.addEventListener("visibilitychange", lookAgain);
    document.addEventListener("resume", lookAgain);
  });

  const start = async () => {
    const [script, wasm, data] = await Promise.all([...files.map(fetchWithProgress), playAlone()]);
    if (retired) return;
    waiting = false;
    loading.classList.remove("failed");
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
      // A save that reaches neither of the browser's stores: the player must know.
      onSaveStatus: (problem) => {
        notice.textContent = problem;
        notice.hidden = !problem;
      },
    };
    window.gameProbe = () => JSON.parse(Module.UTF8ToString(Module._GameProbe()));
    window.gameObject = (name) => JSON.parse(Module.ccall("GameObjectProbe", "string", ["string"], [name]));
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
