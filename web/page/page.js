// Starts the app on the page: checks for WebGL 2, shows the loading bar while the data package
// arrives, hides it at the app's first frame, turns files the app hands over (the parents'
// report) into downloads, and offers `traceling` for reading the app's state from outside
// (report, progress, where a trace lies on the page, the last download).
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const status = loading.querySelector('.status');
  const message = document.getElementById('message');

  function showMessage(title, text) {
    loading.hidden = true;
    canvas.style.visibility = 'hidden';
    message.querySelector('.title').textContent = title;
    message.querySelector('.text').textContent = text;
    message.hidden = false;
  }

  function setProgress(share, text) {
    const percent = Math.max(0, Math.min(100, Math.round(share * 100)));
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text) status.textContent = text;
  }

  // Nothing scrolls, zooms or opens a menu under the finger (touch-action covers most
  // browsers; these cover the rest).
  const stop = (e) => e.preventDefault();
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  document.addEventListener('contextmenu', stop);
  // Some browsers report the new size only after the turn has settled.
  window.addEventListener('orientationchange', () => {
    setTimeout(() => window.dispatchEvent(new Event('resize')), 250);
  });

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }
  if (!hasWebGL2()) {
    showMessage('This browser cannot show Traceling',
      'Traceling draws with WebGL 2, which this browser or device does not offer, or has ' +
      'switched off. A recent Chrome, Edge, Firefox or Safari (version 15 or later) on this ' +
      'device will show it.');
    return;
  }

  // Calls an exported function that takes one C string and returns JSON text.
  function callWithText(fn, text) {
    const bytes = new TextEncoder().encode(text);
    const at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
    try {
      return JSON.parse(Module.UTF8ToString(fn(at)));
    } finally {
      Module._free(at);
    }
  }

  const api = (window.traceling = {
    // performance.now() at the app's first frame (navigation starts at 0).
    firstFrameAt: 0,
    ready: false,
    failed: '',
    state: () => JSON.parse(Module.UTF8ToString(Module._traceling_state())),
    report: () => JSON.parse(Module.UTF8ToString(Module._traceling_report())),
    progress: () => JSON.parse(Module.UTF8ToString(Module._traceling_progress())),
    // An input script's frames in CSS pixels of the page, placed on the glyph as it is now.
    scriptToPage(scriptText) {
      const placed = callWithText(Module._traceling_script_to_page, scriptText);
      if (placed.error) throw new Error(placed.error);
      const box = canvas.getBoundingClientRect();
      const sx = box.width / canvas.width, sy = box.height / canvas.height;
      for (const f of placed.frames) {
        f.x = box.left + f.x * sx;
        f.y = box.top + f.y * sy;
      }
      return placed;
    },
    // Where a tap on the UI node at `path` lands, in CSS pixels of the page.
    nodeToPage(path) {
      const placed = callWithText(Module._traceling_node_to_page, path);
      if (placed.error) throw new Error(path + ': ' + placed.error);
      const box = canvas.getBoundingClientRect();
      return { x: box.left + placed.x * box.width / canvas.width,
               y: box.top + placed.y * box.height / canvas.height };
    },
    // Resolves once every save so far is in the browser's storage.
    storageIdle: () => Module.tracelingStorageIdle(),
    // The last file handed to the parent: { name, type, size }, or null before any.
    lastDownload: null,
  });

  // The file goes from the app's memory straight into the parent's own download, never to a
  // server or the page's storage; the link's address lives only until the browser has it.
  function download(name, type, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    api.lastDownload = { name, type, size: bytes.length };
  }

  function watchFirstFrame() {
    if (Module._traceling_state && api.state().frames > 0) {
      api.firstFrameAt = performance.now();
      api.ready = true;
      loading.hidden = true;
      return;
    }
    requestAnimationFrame(watchFirstFrame);
  }

  window.Module = {
    canvas,
    arguments: [],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The data package reports "Downloading data... (loaded/total)".
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) setProgress(Number(m[1]) / Number(m[2]), 'Loading…');
      else if (text === '') setProgress(1, 'Starting…');
    },
    monitorRunDependencies(left) {
      if (left === 0) setProgress(1, 'Starting…');
    },
    // Called by the app with a plain file name, a media type and the file's bytes.
    tracelingDownload: download,
    onRuntimeInitialized() {
      requestAnimationFrame(watchFirstFrame);
    },
    onAbort(what) {
      api.failed = String(what || 'stopped');
      showMessage('Traceling stopped',
        'Something went wrong while starting. Reloading the page usually helps.');
    },
  };
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    showMessage('Traceling paused', 'The graphics were reset by the browser. Reload the page to go on.');
  });

  function load(src) {
    const s = document.createElement('script');
    s.src = src;
    s.async = false;  // in order: the data package registers itself before the app starts
    s.onerror = () => showMessage('Traceling could not load',
      'A part of the app did not arrive (' + src + '). Check the connection and reload the page.');
    document.body.appendChild(s);
  }
  load('app-data.js');
  load('app.js');
})();
