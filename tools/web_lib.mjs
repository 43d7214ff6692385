// Shared by the web build's browser test and benchmark: Debian's chromium through
// playwright-core, headless with software WebGL (SwiftShader), on a fresh profile.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH (Debian package "chromium"; ./test installs it)');
}

// A phone-sized page by default (a portrait phone, touch, pixel ratio 3).
export async function launch({ width = 390, height = 844, scale = 3, touch = true } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'vindrel-chromium-'));
  const args = [
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args,
    viewport: { width, height },
    deviceScaleFactor: scale,
    hasTouch: touch,
    isMobile: touch,
  });
  const close = async () => {
    await context.close().catch(() => {});
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Resolves once `predicate` (run in the page) returns a truthy value; rejects after `timeout` ms.
export async function waitFor(page, predicate, arg, timeout, what) {
  try {
    return await (await page.waitForFunction(predicate, arg, { timeout, polling: 50 })).jsonValue();
  } catch (error) {
    throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
  }
}

// The build's names as the page has them (window.vindrelBuild, written by web_publish.mjs).
export function readBuild(site) {
  const page = readFileSync(join(site, 'index.html'), 'utf8');
  const m = /window\.vindrelBuild = (\{.*?\});<\/script>/.exec(page);
  if (!m) throw new Error(`${site}/index.html has no build names: build it with tools/web_build.sh`);
  return JSON.parse(m[1]);
}

// Counts the page's WebGL draws and clears (window.vindrelGl.draws, .clears); run before the
// page's own scripts with context.addInitScript or page.addInitScript.
export function countGlCalls() {
  const counts = (window.vindrelGl = { draws: 0, clears: 0 });
  for (const Api of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!Api) continue;
    for (const name of ['drawElements', 'drawArrays']) {
      const original = Api.prototype[name];
      Api.prototype[name] = function () { counts.draws++; return original.apply(this, arguments); };
    }
    const clear = Api.prototype.clear;
    Api.prototype.clear = function () { counts.clears++; return clear.apply(this, arguments); };
  }
}

// Makes the page look hidden to its scripts (document.hidden, visibilityState and the event)
// while the browser goes on calling its animation frames, as some browsers do for a page
// behind another window; `hidden` false shows it again.
export function pretendHidden(hidden) {
  for (const [key, value] of [['hidden', hidden], ['visibilityState', hidden ? 'hidden' : 'visible']])
    Object.defineProperty(document, key, { configurable: true, get: () => value });
  document.dispatchEvent(new Event('visibilitychange'));
}

// Draw calls per second and animation frames per second over `ms` of the page as it is.
export async function drawRate(page, ms) {
  const start = await page.evaluate(() => {
    const s = { draws: window.vindrelGl.draws, clears: window.vindrelGl.clears, frames: 0, t: performance.now() };
    window.vindrelFrameCount = 0;
    const tick = () => { window.vindrelFrameCount++; requestAnimationFrame(tick); };
    if (!window.vindrelFrameCounting) { window.vindrelFrameCounting = true; requestAnimationFrame(tick); }
    return s;
  });
  await page.waitForTimeout(ms);
  return page.evaluate((s) => {
    const seconds = (performance.now() - s.t) / 1000;
    return {
      drawsPerSecond: (window.vindrelGl.draws - s.draws) / seconds,
      clearsPerSecond: (window.vindrelGl.clears - s.clears) / seconds,
      framesPerSecond: window.vindrelFrameCount / seconds,
    };
  }, start);
}

// The bytes chromium receives per request (headers included), through a CDP session with the
// network domain on: { url, bytes, encoding, status } of each finished request, in order.
export async function meterNetwork(cdp) {
  await cdp.send('Network.enable');
  const byId = new Map(), done = [];
  cdp.on('Network.requestWillBeSent', (e) => byId.set(e.requestId, { url: e.request.url }));
  cdp.on('Network.responseReceived', (e) => {
    const r = byId.get(e.requestId);
    if (!r) return;
    const h = e.response.headers;
    r.encoding = h['content-encoding'] || h['Content-Encoding'] || 'identity';
    r.status = e.response.status;
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = byId.get(e.requestId);
    if (r) done.push({ ...r, bytes: e.encodedDataLength });
  });
  return done;
}

// What of `finished` (meterNetwork's list) a player downloads before the first day is
// playable: everything but the asset files the game asked for in the background (`urgent`
// lists those it waited for). Sums the bytes; `byPath` maps each counted path to its request.
export function firstDayTransfer(finished, urgent) {
  let bytes = 0;
  const byPath = {};
  for (const r of finished) {
    const path = new URL(r.url).pathname.slice(1) || 'index.html';
    if (path.startsWith('assets/') && !urgent.includes(path.slice('assets/'.length))) continue;
    bytes += r.bytes;
    byPath[path] = r;
  }
  return { bytes, byPath };
}

// A PNG's pixels (8-bit RGB or RGBA, not interlaced: what chromium's screenshots are), for
// sampling: { width, height, at(x, y) -> [r, g, b, a] }.
export function pngPixels(png) {
  let at = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 2 && data[9] !== 6)) throw new Error('unsupported PNG');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predict = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + x] = (line[x] + predict) & 255;
    }
  }
  return {
    width, height,
    at: (x, y) => {
      const i = y * stride + x * channels;
      return [out[i], out[i + 1], out[i + 2], channels === 4 ? out[i + 3] : 255];
    },
  };
}
