// The page around the game: fetches the module and its preloaded data with a progress bar,
// starts the game, and hides the loading card as soon as the game draws its own first frame
// (its loading scene). It asks nothing of the player. It also exposes a small read-only hook
// for tests and measurements: window.vindrel.state() (the game's state dump), .scene() (the
// scene dump) and .events (milestone name -> ms since navigation start).
(function () {
  'use strict';
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var canvas = document.getElementById('canvas');
  var events = {};
  var started = false;

  function mark(name) {
    if (!(name in events)) events[name] = performance.now();
  }
  function progress(fraction) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  }
  function fail(text) {
    mark('error');
    loading.classList.remove('done');
    status.textContent = '无法启动游戏：' + text;
    fill.style.background = '#888';
  }

  window.vindrel = {
    events: events,
    state: function () { return JSON.parse(Module.UTF8ToString(Module._vindrel_state_json())); },
    scene: function () { return JSON.parse(Module.UTF8ToString(Module._vindrel_scene_json())); },
  };

  // Called by the game (src/app/web_main.cpp).
  window.vindrelPage = {
    onGameEvent: function (name, detail) {
      mark(name);
      if (name === 'first-frame') loading.classList.add('done');
      if (name === 'error') fail(detail);
    },
  };

  // Bytes so far of the module, the data and the first day's pictures (which the game asks
  // for itself, see Module.vindrelFetch), as one bar.
  var parts = { wasm: [0, 0], data: [0, 0] };
  function showProgress() {
    var done = 0, total = 0;
    for (var k in parts) { done += parts[k][0]; total += parts[k][1]; }
    var f = window.Module && Module.vindrelFetch;
    var urgent = f ? Object.keys(f.urgent).length : 2;
    var pictures = f && urgent ? f.urgentDone / urgent : 0;
    progress((total ? 0.85 * done / total : 0) + 0.15 * pictures);
  }

  function download(url, key) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      var size = Number(response.headers.get('Content-Length')) || 0;
      parts[key][1] = size;
      if (!response.body || !response.body.getReader) return response.arrayBuffer();
      var reader = response.body.getReader();
      var chunks = [], received = 0;
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) {
            var out = new Uint8Array(received), at = 0;
            chunks.forEach(function (c) { out.set(c, at); at += c.length; });
            return out.buffer;
          }
          chunks.push(r.value);
          received += r.value.length;
          parts[key][0] = received;
          if (!size) parts[key][1] = received;
          showProgress();
          return pump();
        });
      }
      return pump();
    });
  }

  canvas.addEventListener('webglcontextrestored', function () { location.reload(); });
  if (!window.WebAssembly) { fail('此浏览器不支持 WebAssembly'); return; }

  mark('start');
  Promise.all([download('vindrel.wasm', 'wasm'), download('vindrel.data', 'data')]).then(function (buffers) {
    mark('downloaded');
    window.Module = {
      canvas: canvas,
      wasmBinary: buffers[0],
      getPreloadedPackage: function () { return buffers[1]; },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onAbort: function (what) { fail(String(what)); },
      onRuntimeInitialized: function () { mark('runtime'); },
    };
    var timer = setInterval(function () {
      showProgress();
      if ('first-frame' in events || 'error' in events) clearInterval(timer);
    }, 100);
    var script = document.createElement('script');
    script.src = 'vindrel.js';
    script.onerror = function () { fail('vindrel.js'); };
    document.body.appendChild(script);
  }).catch(function (error) { fail(String(error && error.message || error)); });
})();
