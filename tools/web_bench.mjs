#!/usr/bin/env node
// The web build's benchmark: transfer sizes (raw and gzip -9) of what a player downloads
// before the first day is playable (page, script, module, preloaded data, day 1's pictures)
// and of the rest (the other days' pictures, fetched in the background), and the time from
// navigation to the first frame of the game scene in headless chromium (phone viewport,
// software WebGL, a fresh profile each run, local server: so it measures start-up work, not
// a network). Target: at most 1 MB compressed before the first day is playable.
//   node tools/web_bench.mjs [SITE_DIR] [RUNS]     (writes build/web-bench.json too)
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, waitFor } from './web_lib.mjs';
import { startServer } from './web_serve.mjs';

const site = process.argv[2] || 'build/web/site';
const runs = Number(process.argv[3] || 3);
const TARGET_BYTES = 1000 * 1000;

function sizes(file) {
  const data = readFileSync(file);
  return { raw: data.length, gzip: gzipSync(data, { level: 9 }).length };
}

function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}

const firstDay = ['assets/stages/001/before.png', 'assets/stages/001/after.png'];
const startFiles = ['index.html', 'vindrel_page.js', 'vindrel.js', 'vindrel.wasm', 'vindrel.data', ...firstDay];
const files = {};
for (const f of startFiles) files[f] = sizes(join(site, f));
const sum = (list, key) => list.reduce((n, f) => n + files[f][key], 0);
const later = walk(join(site, 'assets')).map((p) => relative(site, p)).filter((p) => !firstDay.includes(p));
let laterRaw = 0, laterGzip = 0;
for (const p of later) {
  const s = sizes(join(site, p));
  laterRaw += s.raw;
  laterGzip += s.gzip;
}

const server = await startServer(site, 0);
const url = `http://127.0.0.1:${server.address().port}/?ads=instant`;
const times = [];
for (let i = 0; i < runs; i++) {
  const { context, close } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    await page.goto(url);
    const events = await waitFor(page, () => window.vindrel && 'game-frame' in window.vindrel.events && window.vindrel.events,
      null, 60000, 'the game scene');
    times.push(events);
  } finally {
    await close();
  }
}
server.close();

const median = (key) => {
  const v = times.map((t) => t[key]).filter((x) => x !== undefined).sort((a, b) => a - b);
  return v.length ? Math.round(v[Math.floor(v.length / 2)]) : null;
};
const report = {
  files,
  beforeFirstDay: { raw: sum(startFiles, 'raw'), gzip: sum(startFiles, 'gzip'), targetGzip: TARGET_BYTES },
  laterInBackground: { files: later.length, raw: laterRaw, gzip: laterGzip },
  msFromNavigation: {
    runs,
    downloaded: median('downloaded'),
    firstFrame: median('first-frame'),
    gameSceneFirstFrame: median('game-frame'),
  },
};
writeFileSync('build/web-bench.json', JSON.stringify(report, null, 2) + '\n');

const kb = (n) => `${(n / 1024).toFixed(1)} KiB`;
console.log('web build transfer sizes (raw / gzip -9):');
for (const f of startFiles) console.log(`  ${f.padEnd(32)} ${kb(files[f].raw).padStart(11)} / ${kb(files[f].gzip).padStart(11)}`);
console.log(`  ${'before day 1 is playable'.padEnd(32)} ${kb(report.beforeFirstDay.raw).padStart(11)} / ${kb(report.beforeFirstDay.gzip).padStart(11)}` +
  `  (target ${kb(TARGET_BYTES)} gzip: ${report.beforeFirstDay.gzip <= TARGET_BYTES ? 'met' : 'MISSED'})`);
console.log(`  ${`later, in the background (${later.length} files)`.padEnd(32)} ${kb(laterRaw).padStart(11)} / ${kb(laterGzip).padStart(11)}`);
console.log(`navigation -> (median of ${runs}, headless chromium, SwiftShader, local server):`);
console.log(`  module and data downloaded   ${report.msFromNavigation.downloaded} ms`);
console.log(`  first frame (loading scene)  ${report.msFromNavigation.firstFrame} ms`);
console.log(`  first frame of the game scene ${report.msFromNavigation.gameSceneFirstFrame} ms`);
