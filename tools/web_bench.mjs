#!/usr/bin/env node
// The web build's benchmark, on a phone-sized page in headless chromium (software WebGL, a
// fresh profile each run) served by the real server (tools/web_serve.mjs):
// - what a player downloads before the first day is playable (the page, the module's script,
//   the module, its data and day 1's pictures): raw, gzip -9 and brotli sizes of the files,
//   and the bytes chromium really received for them (headers included) with the encodings it
//   was sent; target at most 600 KiB on the wire;
// - the rest (the other days' pictures, fetched in the background);
// - the sounds: their sizes, and how long after the game scene's first frame they were all in
//   and decoded (they are fetched only once that frame is up, so they never delay it);
// - the time from navigation to the game scene's first frame on the local link, and on a
//   throttled phone link (1.6 Mbit/s down, 750 kbit/s up, 300 ms round trip, CPU 4x slower);
// - WebGL draws per second on a still game screen, and on a hidden page whose animation
//   frames still come.
//   node tools/web_bench.mjs [SITE_DIR] [RUNS]     (writes build/web-bench.json too)
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { countGlCalls, drawRate, launch, pretendHidden, readBuild, waitFor } from './web_lib.mjs';
import { startServer } from './web_serve.mjs';

const site = process.argv[2] || 'build/web/site';
const runs = Number(process.argv[3] || 3);
const TARGET_BYTES = 600 * 1024;
const THROTTLED = { latency: 300, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8, cpu: 4 };

const build = readBuild(site);
// The build's precompressed siblings where it wrote them, else compressed here.
function sizes(file) {
  const data = readFileSync(file);
  const sibling = (suffix, make) => {
    try {
      return statSync(file + suffix).size;
    } catch {
      return make(data).length;
    }
  };
  return {
    raw: data.length,
    gzip: sibling('.gz', (d) => gzipSync(d, { level: 9 })),
    brotli: sibling('.br', (d) => brotliCompressSync(d, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } })),
  };
}

function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}

const firstDay = ['assets/stages/001/before.png', 'assets/stages/001/after.png'];
const startFiles = ['index.html', build.files.js, build.files.wasm, build.files.data, ...firstDay];
const files = {};
for (const f of startFiles) files[f] = sizes(join(site, f));
const sum = (key) => startFiles.reduce((n, f) => n + files[f][key], 0);
const later = walk(join(site, 'assets')).map((p) => relative(site, p))
  .filter((p) => p.endsWith('.png') && !firstDay.includes(p));
let laterRaw = 0;
for (const p of later) laterRaw += statSync(join(site, p)).size;
const soundFiles = walk(join(site, 'assets', 'sounds')).map((p) => relative(site, p)).filter((p) => p.endsWith('.ogg'));
const soundSizes = Object.fromEntries(soundFiles.map((p) => [p, statSync(join(site, p)).size]));
const soundRaw = Object.values(soundSizes).reduce((n, v) => n + v, 0);

// One fresh visit up to the game scene: milestones, and the bytes received for everything but
// the background pictures (other days), by URL.
async function visit(url, throttled) {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.addInitScript(countGlCalls);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    const urls = new Map(), received = new Map(), encodings = new Map();
    cdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
    cdp.on('Network.responseReceived', (e) => encodings.set(e.requestId, e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] || ''));
    cdp.on('Network.loadingFinished', (e) => received.set(e.requestId, e.encodedDataLength));
    if (throttled) {
      await cdp.send('Network.emulateNetworkConditions', { offline: false, ...THROTTLED });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: THROTTLED.cpu });
    }
    await page.goto(url);
    const events = await waitFor(page, () => window.vindrel && 'game-frame' in window.vindrel.events && window.vindrel.events,
      null, 180000, 'the game scene');
    const urgent = await page.evaluate(() => Object.keys(Module.vindrelFetch.urgent));
    await page.waitForTimeout(200);  // the last responses' byte counts
    // The sounds: all in and decoded (the time since the game scene's first frame).
    const soundsIn = await waitFor(page, () => {
      const sounds = window.vindrel.state().sound.sounds;
      const names = Object.keys(sounds);
      return names.length && names.every((n) => sounds[n].state === 'ready' || sounds[n].state === 'failed') &&
        performance.now();
    }, null, 180000, 'the sounds');
    let wire = 0;
    const byFile = {};
    for (const [id, bytes] of received) {
      const path = new URL(urls.get(id)).pathname.slice(1) || 'index.html';
      if (path.startsWith('assets/sounds/')) continue;  // asked for only after the first frame
      if (path.startsWith('assets/') && !urgent.includes(path.slice('assets/'.length))) continue;
      wire += bytes;
      byFile[path] = { bytes, encoding: encodings.get(id) || 'identity' };
    }
    let idle = null;
    if (!throttled) {
      await page.waitForTimeout(3000);  // the day's entrance animations end
      const still = await drawRate(page, 2000);
      still.frameMs = await page.evaluate(() => window.vindrel.state().page.frameMs);
      await page.evaluate(pretendHidden, true);
      const hidden = await drawRate(page, 2000);
      hidden.frameMs = await page.evaluate(() => window.vindrel.state().page.frameMs);
      idle = { still, hidden };
    }
    return { events, wire, byFile, idle, soundsIn: soundsIn - events['game-frame'] };
  } finally {
    await close();
  }
}

const server = await startServer(site, 0);
const url = `http://127.0.0.1:${server.address().port}/?ads=instant`;
const local = [], throttled = [];
for (let i = 0; i < runs; i++) local.push(await visit(url, false));
for (let i = 0; i < runs; i++) throttled.push(await visit(url, true));
server.close();

const median = (list, pick) => {
  const v = list.map(pick).filter((x) => x !== undefined && x !== null).sort((a, b) => a - b);
  return v.length ? Math.round(v[Math.floor(v.length / 2)] * 10) / 10 : null;
};
const report = {
  version: build.version,
  files,
  beforeFirstDay: { raw: sum('raw'), gzip: sum('gzip'), brotli: sum('brotli'), wire: median(local, (r) => r.wire), target: TARGET_BYTES },
  wireByFile: local[0].byFile,
  laterInBackground: { files: later.length, raw: laterRaw },
  sounds: {
    files: soundSizes,
    raw: soundRaw,
    msAfterGameSceneUntilLoaded: median(local, (r) => r.soundsIn),
    msAfterGameSceneUntilLoadedThrottled: median(throttled, (r) => r.soundsIn),
  },
  msToGameScene: {
    runs,
    local: median(local, (r) => r.events['game-frame']),
    throttled: median(throttled, (r) => r.events['game-frame']),
    throttledFirstFrame: median(throttled, (r) => r.events['first-frame']),
    throttledLink: THROTTLED,
  },
  idle: {
    stillDrawsPerSecond: median(local, (r) => r.idle.still.drawsPerSecond),
    stillFramesPerSecond: median(local, (r) => r.idle.still.framesPerSecond),
    hiddenDrawsPerSecond: median(local, (r) => r.idle.hidden.drawsPerSecond),
    hiddenFramesPerSecond: median(local, (r) => r.idle.hidden.framesPerSecond),
    stillFrameCallbackMs: median(local, (r) => r.idle.still.frameMs),
    hiddenFrameCallbackMs: median(local, (r) => r.idle.hidden.frameMs),
  },
};
writeFileSync('build/web-bench.json', JSON.stringify(report, null, 2) + '\n');

const kb = (n) => `${(n / 1024).toFixed(1)} KiB`.padStart(11);
console.log(`web build ${build.version}: sizes before day 1 is playable (raw / gzip -9 / brotli):`);
for (const f of startFiles) console.log(`  ${f.padEnd(34)} ${kb(files[f].raw)} / ${kb(files[f].gzip)} / ${kb(files[f].brotli)}`);
const b = report.beforeFirstDay;
console.log(`  ${'total'.padEnd(34)} ${kb(b.raw)} / ${kb(b.gzip)} / ${kb(b.brotli)}`);
console.log(`  on the wire to chromium (headers included): ${kb(b.wire).trim()}  (target ${kb(TARGET_BYTES).trim()}: ${b.wire <= TARGET_BYTES ? 'met' : 'MISSED'})`);
for (const [path, r] of Object.entries(report.wireByFile)) console.log(`    ${path.padEnd(34)} ${kb(r.bytes)} ${r.encoding}`);
console.log(`  later, in the background: ${later.length} pictures, ${kb(laterRaw).trim()}`);
const snd = report.sounds;
console.log(`  sounds, fetched once the game scene is up: ${soundFiles.length} files, ${kb(snd.raw).trim()}; all in ` +
  `and decoded ${snd.msAfterGameSceneUntilLoaded} ms after the game scene's first frame (throttled link ` +
  `${snd.msAfterGameSceneUntilLoadedThrottled} ms)`);
for (const [path, bytes] of Object.entries(snd.files)) console.log(`    ${path.padEnd(34)} ${kb(bytes)}`);
const t = report.msToGameScene;
console.log(`navigation -> game scene (median of ${runs}): local ${t.local} ms; throttled link ${t.throttled} ms (first frame ${t.throttledFirstFrame} ms)`);
const idle = report.idle;
console.log(`idle: still game screen ${idle.stillDrawsPerSecond} draws/s at ${idle.stillFramesPerSecond} frames/s; ` +
  `hidden page ${idle.hiddenDrawsPerSecond} draws/s at ${idle.hiddenFramesPerSecond} frames/s; ` +
  `the frame callback ${idle.stillFrameCallbackMs} ms still, ${idle.hiddenFrameCallbackMs} ms hidden`);
