// The page around the game (inlined into index.html by tools/web_publish.mjs, which also sets
// window.vindrelBuild: the content-hashed names of the module, its script and its data, their
// sizes and the build's version). It checks that the browser can show the game at all, then
// downloads the module (compiled while it streams), the data and the module's script in
// parallel with one progress bar, starts the game once all three are in and no other tab plays
// it (see whenAlone), and hides the loading card as soon as the game draws its own first frame
// (its loading scene). Once the game scene
// runs it registers the service worker (web/sw.js), so a later visit plays offline. It asks
// nothing of the player. It also exposes a small read-only hook for tests and measurements:
// window.vindrel.state() (the game's state dump), .scene() (the scene dump) and .events
// (milestone name -> ms since navigation start).
(function () {
  'use strict';
  var build = window.vindrelBuild ||
    { version: 'dev', files: { js: 'vindrel.js', wasm: 'vindrel.wasm', data: 'vindrel.data' }, sizes: {} };
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var loading = document.getElementById('loading');
  var canvas = document.getElementById('canvas');
  var events = {};

  function mark(name) {
    if (!(name in events)) events[name] = performance.now();
  }
  function progress(fraction) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
  }
  function fail(text) {
    mark('error');
    loading.classList.remove('done');
    status.textContent = text;
    status.classList.add('problem');
    fill.style.background = '#888';
  }
  var NO_WEBGL = '这个浏览器没能打开 WebGL 图形功能，游戏画不出来。\n' +
    '请试试：打开浏览器设置里的“硬件加速”，或把浏览器更新到最新版（Chrome、Edge、Firefox、Safari 都可以），然后刷新本页。';
  function failStart(detail) {
    fail(/WebGL/.test(detail) ? NO_WEBGL : '游戏没能启动，请刷新本页再试一次。\n（' + detail + '）');
  }
  status.style.whiteSpace = 'pre-line';

  window.vindrel = {
    events: events,
    build: build,
    state: function () { return JSON.parse(Module.UTF8ToString(Module._vindrel_state_json())); },
    scene: function () { return JSON.parse(Module.UTF8ToString(Module._vindrel_scene_json())); },
  };

  // Called by the game (src/app/web_main.cpp).
  window.vindrelPage = {
    onGameEvent: function (name, detail) {
      mark(name);
      if (name === 'first-frame') loading.classList.add('done');
      if (name === 'game-frame') keepForOffline();
      if (name === 'error') failStart(detail);
    },
  };

  function keepForOffline() {
    if (!('serviceWorker' in navigator) || build.version === 'dev') return;
    navigator.serviceWorker.register('sw.js').then(function () { mark('service-worker'); }, function (error) {
      console.warn('service worker: ' + error);
    });
  }

  // Bytes so far of the module and the data (as they arrive, uncompressed), and the first
  // day's pictures (which the game asks for itself, see Module.vindrelFetch), as one bar.
  var parts = { wasm: [0, build.sizes.wasm || 0], data: [0, build.sizes.data || 0] };
  function showProgress() {
    var done = 0, total = 0;
    for (var k in parts) { done += parts[k][0]; total += Math.max(parts[k][1], parts[k][0]); }
    var f = window.Module && Module.vindrelFetch;
    var urgent = f ? Object.keys(f.urgent).length : 2;
    var pictures = f && urgent ? f.urgentDone / urgent : 0;
    progress((total ? 0.85 * done / total : 0) + 0.15 * pictures);
  }

  // The response with its body counted into parts[key] as it streams.
  function counted(response, key) {
    if (!response.ok) throw new Error(response.url + ': HTTP ' + response.status);
    if (!response.body || !window.ReadableStream) return response;
    var reader = response.body.getReader();
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (r) {
          if (r.done) { controller.close(); return; }
          parts[key][0] += r.value.length;
          showProgress();
          controller.enqueue(r.value);
        });
      },
    });
    return new Response(stream, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  }

  canvas.addEventListener('webglcontextrestored', function () { location.reload(); });
  if (!window.WebAssembly) { fail('这个浏览器太旧，运行不了游戏（缺少 WebAssembly）。请把浏览器更新到最新版后再打开本页。'); return; }
  var probe = document.createElement('canvas');
  if (!(probe.getContext('webgl') || probe.getContext('experimental-webgl'))) { mark('no-webgl'); fail(NO_WEBGL); return; }

  // One tab of the game at a time: two would each save their own progress over the other's
  // (they share the origin's storage). A tab that finds the game open elsewhere says so and
  // starts once that tab is closed. Web Locks where the browser has them; otherwise the tabs
  // ask each other over a broadcast channel.
  var LOCK = 'vindrel-game';
  function openElsewhere() {
    mark('open-elsewhere');
    status.textContent = '游戏已在另一个标签页中打开。关闭那个标签页后，这里会继续。';
  }
  function whenAlone(start) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        if (lock) { start(); return new Promise(function () {}); }  // held while the page lives
        openElsewhere();
        return navigator.locks.request(LOCK, function () { start(); return new Promise(function () {}); });
      });
      return;
    }
    if (!window.BroadcastChannel) { start(); return; }
    var channel = new BroadcastChannel(LOCK), playing = false, answered = false;
    channel.onmessage = function (e) {
      if (e.data === 'who' && playing) channel.postMessage('here');
      if (e.data === 'here') answered = true;
    };
    (function ask() {
      answered = false;
      channel.postMessage('who');
      setTimeout(function () {
        if (!answered) { playing = true; start(); return; }
        openElsewhere();
        setTimeout(ask, 1000);
      }, 300);
    })();
  }
  var alone = new Promise(function (resolve) { whenAlone(resolve); });

  mark('start');
  var wasm = fetch(build.files.wasm).then(function (r) { return counted(r, 'wasm'); });
  var compiled = WebAssembly.compileStreaming
    ? wasm.then(function (r) { return WebAssembly.compileStreaming(r); })
    : wasm.then(function (r) { return r.arrayBuffer(); }).then(function (b) { return WebAssembly.compile(b); });
  var data = fetch(build.files.data).then(function (r) { return counted(r, 'data').arrayBuffer(); });
  var timer = setInterval(function () {
    showProgress();
    if ('first-frame' in events || 'error' in events) clearInterval(timer);
  }, 100);

  // The script runs the data package's loader at once, so it goes in when the data is here.
  Promise.all([data, alone]).then(function (ready) {
    var buffer = ready[0];
    mark('data');
    window.Module = {
      canvas: canvas,
      locateFile: function (path) { return path === 'vindrel.wasm' ? build.files.wasm : path; },
      instantiateWasm: function (imports, done) {
        compiled.then(function (module) {
          mark('compiled');
          return WebAssembly.instantiate(module, imports).then(function (instance) { done(instance, module); });
        }).catch(function (error) { failStart(String(error && error.message || error)); });
        return {};
      },
      getPreloadedPackage: function () { return buffer; },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      onAbort: function (what) { failStart(String(what)); },
      onRuntimeInitialized: function () { mark('runtime'); },
    };
    var script = document.createElement('script');
    script.src = build.files.js;
    script.onerror = function () { failStart(build.files.js); };
    document.body.appendChild(script);
  }).catch(function (error) { failStart(String(error && error.message || error)); });
  compiled.catch(function (error) { failStart(String(error && error.message || error)); });
})();
