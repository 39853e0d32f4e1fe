// The data folder's stores in the browser page (see WebStorage.hpp): the
// whole folder in IndexedDB (IDBFS), copied after each write and landing a
// little later, and the save's own files mirrored in localStorage, which
// lands at once: a reload or a closed tab right after a save keeps it.
mergeInto(LibraryManager.library, {
  $WebStore__deps: ['$FS', '$IDBFS'],
  $WebStore: {
    folder: '',
    mirrored: [],   // names of the folder's files that are mirrored
    mounted: false, // whether the folder is backed by IndexedDB
    // What the page and its tests read as Module.storage.
    state: null,

    report: function(level, text) {
      var top = stackSave();
      try {
        Module['_WebStorageReport'](level, allocateUTF8OnStack(text));
      } finally {
        stackRestore(top);
      }
    },

    mirrorKey: function(path) { return 'forest-camp-mirror:' + path; },
    isMirrored: function(path) {
      var slash = path.lastIndexOf('/');
      return path.slice(0, slash) === WebStore.folder && WebStore.mirrored.indexOf(path.slice(slash + 1)) >= 0;
    },

    encode: function(bytes) {
      var text = '';
      for (var at = 0; at < bytes.length; at += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
      return btoa(text);
    },
    decode: function(text) {
      var binary = atob(text);
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return bytes;
    },

    // Copies the file to its mirror, stamped with the file's time (so that the
    // mirror and IndexedDB's copy of one write carry the same stamp). A file
    // that is gone takes its mirror with it. Returns whether the mirror holds
    // the file now; a failed copy leaves the previous mirror as it was.
    mirror: function(path) {
      var key = WebStore.mirrorKey(path);
      var entry = null;
      try {
        var bytes = FS.readFile(path);
        entry = JSON.stringify({time: FS.stat(path).mtime.getTime(), size: bytes.length, data: WebStore.encode(bytes)});
      } catch (error) {
        if (!(error instanceof FS.ErrnoError)) throw error;
      }
      try {
        if (entry === null) localStorage.removeItem(key); else localStorage.setItem(key, entry);
        return true;
      } catch (error) {
        WebStore.report(1, 'the copy of ' + path + ' in the page\'s local storage could not be written (' + error + ')');
        return false;
      }
    },

    // After loading IndexedDB's copy: a mirror newer than the file it mirrors
    // (or than no file) is the later save, which IndexedDB did not get before
    // the page went; it replaces the file. Returns the names restored.
    restoreMirrors: function() {
      var restored = [];
      WebStore.mirrored.forEach(function(name) {
        var path = WebStore.folder + '/' + name;
        var text, entry, bytes;
        try {
          text = localStorage.getItem(WebStore.mirrorKey(path));
        } catch (error) {
          return; // no local storage for this page: nothing was mirrored
        }
        if (text === null) return;
        try {
          entry = JSON.parse(text);
          bytes = WebStore.decode(entry.data);
          if (typeof entry.time !== 'number' || bytes.length !== entry.size) throw new Error('its size or time is wrong');
        } catch (error) {
          WebStore.report(1, 'the copy of ' + path + ' in the page\'s local storage is damaged (' + error.message +
                             '); the one in IndexedDB is used');
          return;
        }
        var stamp = -Infinity, current = null;
        try {
          stamp = FS.stat(path).mtime.getTime();
          current = FS.readFile(path);
        } catch (error) {
          if (!(error instanceof FS.ErrnoError)) throw error;
        }
        if (entry.time < stamp) return;
        if (current && current.length === bytes.length && current.every(function(byte, i) { return byte === bytes[i]; }))
          return;
        FS.writeFile(path, bytes);
        FS.utime(path, entry.time, entry.time);
        restored.push(name);
      });
      return restored;
    },

    // IDBFS's own reconcile takes a write that failed for one that worked (its
    // error handler reads an error that is not there and keeps the
    // transaction going) and never answers when the browser aborts the
    // transaction, as a used-up quota does at commit: a save lost without a
    // word, and every later sync waiting behind it. This is the same copy,
    // answering once however the transaction ends; a failed one is aborted
    // whole, which keeps the store's previous copy.
    reconcile: function(src, dst, callback) {
      var create = Object.keys(src.entries).filter(function(key) {
        var other = dst.entries[key];
        return !other || src.entries[key]['timestamp'].getTime() !== other['timestamp'].getTime();
      });
      var remove = Object.keys(dst.entries).filter(function(key) { return !src.entries[key]; });
      if (!create.length && !remove.length) return callback(null);
      var finished = false;
      var finish = function(error) {
        if (finished) return;
        finished = true;
        callback(error);
      };
      var transaction;
      try {
        transaction = (src.type === 'remote' ? src.db : dst.db).transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (error) {
        return finish(error);
      }
      var fail = function(error) {
        finish(error || new Error('the browser refused the copy'));
        try { transaction.abort(); } catch (ended) { /* over already */ }
      };
      transaction.onerror = function(event) {
        event.preventDefault();
        fail(event.target.error);
      };
      transaction.onabort = function() { fail(transaction.error || new Error('the browser aborted the copy')); };
      transaction.oncomplete = function() { finish(null); };
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var done = function(error) { if (error) fail(error); };
      create.sort().forEach(function(path) {
        if (dst.type === 'local')
          IDBFS.loadRemoteEntry(store, path, function(error, entry) {
            if (error) fail(error); else IDBFS.storeLocalEntry(path, entry, done);
          });
        else
          IDBFS.loadLocalEntry(path, function(error, entry) {
            if (error) fail(error); else IDBFS.storeRemoteEntry(store, path, entry, done);
          });
      });
      remove.sort().reverse().forEach(function(path) {
        if (dst.type === 'local') IDBFS.removeLocalEntry(path, done); else IDBFS.removeRemoteEntry(store, path, done);
      });
    },

    // IndexedDB's connection is kept open between syncs; once the browser
    // closed it (the site's data cleared), every later sync would fail, so a
    // failed sync drops it and the next one opens the store afresh.
    dropConnection: function() {
      var db = IDBFS.dbs[WebStore.folder];
      delete IDBFS.dbs[WebStore.folder];
      try { if (db) db.close(); } catch (error) { /* closed already */ }
    },

    // Tells the page whether the last save is kept anywhere: in IndexedDB or,
    // failing that, in every mirror.
    showStatus: function() {
      var state = WebStore.state;
      var problem = state.storeError && state.unmirrored.length
          ? 'Progress cannot be saved: this browser\'s storage is full or not allowed. What you earn now is lost ' +
            'when the page closes.'
          : '';
      if (problem === state.problem) return;
      state.problem = problem;
      if (problem) WebStore.report(2, 'NOT SAVED: neither the browser\'s IndexedDB (' + state.storeError +
                                      ') nor its local storage takes the save');
      if (Module['onSaveStatus']) Module['onSaveStatus'](problem);
    },

    // A file of the folder was written: its mirror now, the store soon.
    written: function(path) {
      var state = WebStore.state;
      if (!state) return; // never mounted (the frame benchmark under node): nothing to copy
      if (state.retired) return; // the page gave the game to another tab: its saves are not kept
      if (state.held) {
        if (state.heldPaths.indexOf(path) < 0) state.heldPaths.push(path);
        return;
      }
      if (WebStore.isMirrored(path)) {
        state.unmirrored = state.unmirrored.filter(function(other) { return other !== path; });
        if (!WebStore.mirror(path)) state.unmirrored.push(path);
      }
      WebStore.sync();
    },

    // The page holds the writes back while it asks whether another tab has
    // taken the game over, then lets them go (or retires, dropping them).
    hold: function() { WebStore.state.held = true; },
    release: function() {
      var state = WebStore.state;
      var paths = state.heldPaths;
      state.held = false;
      state.heldPaths = [];
      paths.forEach(WebStore.written);
    },

    sync: function() {
      var state = WebStore.state;
      if (state.syncing) { state.pending = true; return; }
      if (!WebStore.mounted) {
        state.failed++;
        state.storeError = 'IndexedDB is not available';
        WebStore.showStatus();
        return;
      }
      state.syncing = true;
      var attempt = function(again) {
        FS.syncfs(false, function(error) {
          if (error && again) {
            WebStore.dropConnection();
            attempt(false);
            return;
          }
          state.syncing = false;
          if (error) {
            state.failed++;
            state.storeError = String(error);
            WebStore.report(2, 'saved data could not be written to the browser\'s storage (' + error +
                               '); the next save tries again');
          } else {
            state.synced++;
            state.storeError = '';
          }
          WebStore.showStatus();
          if (state.pending) { state.pending = false; WebStore.sync(); }
        });
      };
      attempt(true);
    },
  },

  WebStoreMount__deps: ['$WebStore'],
  WebStoreMount: function(folder, mirrored) {
    WebStore.folder = UTF8ToString(folder);
    WebStore.mirrored = UTF8ToString(mirrored).split('\n').filter(function(name) { return name; });
    WebStore.state = Module['storage'] = {syncing: false, pending: false, synced: 0, failed: 0, storeError: '',
                                          unmirrored: [], problem: '', retired: false,
                                          held: false, heldPaths: [], hold: WebStore.hold,
                                          release: WebStore.release};
    var loaded = function(error) {
      var restored = WebStore.restoreMirrors();
      if (error)
        WebStore.report(2, 'saved data in the browser could not be read (' + error + '); ' +
                           (restored.length ? 'the game starts from the copy in the page\'s local storage'
                                            : 'a new game starts'));
      if (restored.length) {
        WebStore.report(0, 'the page\'s local storage had the later save of ' + restored.join(', '));
        WebStore.sync();
      }
      Module['_WebStorageLoaded']();
    };
    IDBFS.reconcile = WebStore.reconcile;
    try {
      FS.mkdirTree(WebStore.folder);
      FS.mount(IDBFS, {}, WebStore.folder);
    } catch (error) {
      loaded(error);
      return;
    }
    WebStore.mounted = true;
    FS.syncfs(true, function(error) { loaded(error ? String(error) : ''); });
  },

  WebStoreWritten__deps: ['$WebStore'],
  WebStoreWritten: function(file) {
    WebStore.written(UTF8ToString(file));
  },
});
