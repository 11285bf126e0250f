'use strict';
// Starts the game on the page: checks for WebGL 2, shows the download, keeps the data folder in
// the browser's IndexedDB, unlocks sound on the first touch, pauses with the tab, and says so
// plainly when something cannot work.
(function () {
  const body = document.body;
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const barFill = document.getElementById('bar-fill');
  const loadingText = document.getElementById('loading-text');
  const message = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  const messageButton = document.getElementById('message-button');
  const DataFolder = '/data';

  body.dataset.state = 'loading';

  function showMessage(text, options) {
    options = options || {};
    messageText.textContent = text;
    message.classList.toggle('fatal', !!options.fatal);
    messageButton.hidden = !options.button;
    if (options.button) {
      messageButton.textContent = options.button;
      messageButton.onclick = options.onButton;
    }
    message.hidden = false;
    if (options.closeAfter) setTimeout(() => { if (messageText.textContent === text) message.hidden = true; }, options.closeAfter);
  }

  function fail(text) {
    if (body.dataset.state === 'error') return;
    body.dataset.state = 'error';
    loading.hidden = true;
    showMessage(text, { fatal: true, button: 'Try again', onButton: () => location.reload() });
  }

  const downloadFailed = "The game's files could not be downloaded. Check your connection, then try again.";

  // ---- WebGL 2 -------------------------------------------------------------------------------
  if (!document.createElement('canvas').getContext('webgl2')) {
    body.dataset.state = 'error';
    loading.hidden = true;
    showMessage('Quobble needs WebGL 2, which this browser does not offer or has switched off. ' +
                'Open the game in an up-to-date Chrome, Firefox, Safari or Edge.', { fatal: true });
    return;
  }

  // ---- Saved data in IndexedDB ---------------------------------------------------------------
  // 'ok': the folder was read from IndexedDB and is written back after every save. 'off': it
  // could not be read, so it is never written either (that would replace what is stored with an
  // empty folder); the game plays on, unsaved.
  const storage = window.quobbleStorage = { state: 'opening', syncing: false, again: false, writes: 0, failures: 0 };
  const noStorage = 'Your progress cannot be saved in this browser (private browsing, or saving is blocked or full). ' +
                    'The game still plays, but will start from the beginning next time.';

  function storageOff(reason) {
    storage.state = 'off';
    console.warn('Quobble: saved data cannot be opened (' + reason + ')');
    showMessage(noStorage, { button: 'OK', onButton: () => { message.hidden = true; } });
  }

  function mountData() {
    FS.mkdir(DataFolder);
    if (typeof indexedDB === 'undefined' || !indexedDB) { storageOff('no IndexedDB'); return; }
    try {
      FS.mount(IDBFS, {}, DataFolder);
    } catch (e) {
      storageOff(String(e));
      return;
    }
    addRunDependency('quobble-data');
    let done = false;
    const finish = () => { if (!done) { done = true; removeRunDependency('quobble-data'); } };
    // A browser that never answers (some private modes) must not hold the game back.
    const timer = setTimeout(() => { storageOff('IndexedDB did not answer'); finish(); }, 5000);
    FS.syncfs(true, (error) => {
      clearTimeout(timer);
      if (done) return;
      if (error) storageOff(String(error && (error.message || error.name) || error));
      else storage.state = 'ok';
      finish();
    });
  }

  // Called by the game after every save: the folder goes to IndexedDB in one transaction, so a
  // closed tab keeps either the old or the new files. One write at a time; saves meanwhile are
  // written together right after.
  function persist() {
    if (storage.state !== 'ok') return;
    if (storage.syncing) { storage.again = true; return; }
    storage.syncing = true;
    storage.again = false;
    FS.syncfs(false, (error) => {
      storage.syncing = false;
      if (error) {
        storage.failures += 1;
        console.warn('Quobble: could not write the saved data (' + (error.message || error.name || error) + ')');
        showMessage('Your latest progress could not be saved: the browser\'s storage may be full. ' +
                    'The game keeps playing and tries again at the next save.', { closeAfter: 8000 });
      } else {
        storage.writes += 1;
      }
      if (storage.again) persist();
    });
  }

  // ---- The game --------------------------------------------------------------------------------
  function logLine(line) {
    if (line.startsWith('[error]')) console.error(line);
    else if (line.startsWith('[warning]')) console.warn(line);
    else console.log(line);
  }

  const sizes = {};
  window.Module = {
    canvas: canvas,
    arguments: ['--data-dir', DataFolder],
    print: logLine,
    printErr: logLine,
    preRun: [mountData],
    quobblePersist: persist,
    // When the game's code is ready and its main starts (the figures of the web bench).
    onRuntimeInitialized: () => { window.quobbleRuntimeReadyAt = performance.now(); },
    quobbleHomeShown: () => {
      if (window.quobbleHomeShownAt) return;
      window.quobbleHomeShownAt = performance.now();
      loading.hidden = true;
      body.dataset.state = 'running';
    },
    setStatus: (text) => {
      // "Downloading data... (done/total)" from the data package's download.
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        sizes.done = Number(m[1]);
        sizes.total = Number(m[2]);
        barFill.style.width = Math.min(100, 100 * sizes.done / Math.max(1, sizes.total)).toFixed(1) + '%';
        loadingText.textContent = 'Loading… ' + Math.round(sizes.done / 1048576 * 10) / 10 + ' of ' +
                                  Math.round(sizes.total / 1048576 * 10) / 10 + ' MB';
      } else if (text === '' && sizes.total) {
        barFill.style.width = '100%';
        loadingText.textContent = 'Starting…';
      }
    },
    onAbort: (what) => {
      console.warn('Quobble: stopped (' + what + ')');
      fail(body.dataset.state === 'loading' ? downloadFailed : 'Quobble stopped unexpectedly. Reload the page to play on; your saved progress is kept.');
    },
  };

  // A download that fails throws outside any handler of ours.
  window.addEventListener('error', (event) => {
    const text = String(event.message || '');
    if (body.dataset.state === 'loading' || /NetworkError|Failed to fetch|404|not found/i.test(text)) fail(downloadFailed);
  });
  window.addEventListener('unhandledrejection', () => { if (body.dataset.state === 'loading') fail(downloadFailed); });

  // ---- Sound, focus and the page going out of sight --------------------------------------------
  function audioContext() {
    return window.Module && Module.SDL2 && Module.SDL2.audioContext;
  }
  let audioUnlocked = false;
  function unlockAudio() {
    const context = audioContext();
    if (!context) return;
    audioUnlocked = true;
    if (context.state === 'suspended') context.resume().catch(() => {});  // refused: the game plays silent
  }
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown']) window.addEventListener(type, unlockAudio, { passive: true });

  document.addEventListener('visibilitychange', () => {
    const context = audioContext();
    if (document.hidden) {
      if (context && context.state === 'running') context.suspend().catch(() => {});
      persist();
    } else if (context && audioUnlocked) {
      context.resume().catch(() => {});
    }
  });
  window.addEventListener('pagehide', persist);

  // No long-press menu, double-tap zoom or pinch over the game.
  for (const type of ['contextmenu', 'gesturestart', 'dblclick', 'selectstart']) document.addEventListener(type, (e) => e.preventDefault());
  // A move the browser has already taken for a scroll cannot be cancelled (and asking is logged).
  document.addEventListener('touchmove', (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });

  // ---- Offline ---------------------------------------------------------------------------------
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('Quobble: works online only (' + e + ')'));
  }

  const script = document.createElement('script');
  script.src = 'quobble.js';
  script.onerror = () => fail(downloadFailed);
  document.body.appendChild(script);
})();
