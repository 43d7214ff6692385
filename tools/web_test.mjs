#!/usr/bin/env node
// The web build's browser test: on a phone-sized touch page in headless chromium, load the
// game, wait for the game scene, accept the consent panel a new player meets first, solve day 1
// with a touch drag along its answer line (read from assets/stages/001/stage.json and mapped
// onto the page as the game lays it out), see the success state, press next, see the page turn
// and day 2 and the day's sounds played through the page's audio context, reload and find day 2 kept and no consent panel, go offline and back and see the
// network warning come and go; then, as a player on day 11 with 150 coins, open the room and buy its first item.
// Also, as a phone player gets the site from the real server: day 1 arrives within 600 KiB on
// the wire (brotli), the page is installable, a second visit fetches nothing but revalidations, an offline reload plays
// a day from the service worker's cache, an update replaces that cache as a whole, a still
// screen and a hidden page issue no WebGL draw, a day's coins survive a reload before 下一关,
// portrait, landscape and 320x568 pages show the desk to their corners (landscape with a hint to
// turn the phone, and playable), a notched phone keeps the top bar and the bottom buttons in
// its safe area, nothing dark shows from the first paint to the game scene, and a browser
// without WebGL is told in Chinese what to do.
// The server serves a copy of SITE_DIR (the update is published into it).
//   node tools/web_test.mjs [SITE_DIR] [ARTEFACT_DIR]
// Screenshots go to ARTEFACT_DIR (build/web-test by default).
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { crc32 } from 'node:zlib';
import { countGlCalls, drawRate, firstDayTransfer, launch, meterNetwork, pngPixels, pretendHidden, waitFor } from './web_lib.mjs';
import { startServer } from './web_serve.mjs';

const site = process.argv[2] || 'build/web/site';
const artefacts = process.argv[3] || 'build/web-test';
mkdirSync(artefacts, { recursive: true });

// The game's layout: a 1080 x 1920 design canvas letter-boxed into the page, world units
// with the origin at its centre and y up; stage pictures are 1000 x 1000 picture pixels
// (origin top-left, y down) shown at 1000 x 1000 units centred at (0, 90).
const REFERENCE = { width: 1080, height: 1920 };
const PICTURE_CENTRE = { x: 0, y: 90 };

function pictureToWorld([x, y]) {
  return { x: x - 500 + PICTURE_CENTRE.x, y: 500 - y + PICTURE_CENTRE.y };
}

function worldToPage(p, box) {
  const scale = Math.min(box.width / REFERENCE.width, box.height / REFERENCE.height);
  const left = box.x + (box.width - REFERENCE.width * scale) / 2;
  const top = box.y + (box.height - REFERENCE.height * scale) / 2;
  return { x: left + (p.x + REFERENCE.width / 2) * scale, y: top + (REFERENCE.height / 2 - p.y) * scale };
}

let passed = 0;
function pass(what) {
  passed++;
  console.log(`  ok ${passed} - ${what}`);
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 0, radiusX: 2, radiusY: 2, force: 1 })),
  });
}

// One finger along the points, with a frame's pause between moves, as a player draws.
async function drag(page, cdp, points) {
  await touch(cdp, 'touchStart', [points[0]]);
  for (let i = 1; i < points.length; i++) {
    const a = points[i - 1], b = points[i];
    for (let k = 1; k <= 4; k++) {
      const t = k / 4;
      await touch(cdp, 'touchMove', [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }]);
      await page.waitForTimeout(16);
    }
  }
  await touch(cdp, 'touchEnd', []);
}

async function tap(page, cdp, p) {
  await touch(cdp, 'touchStart', [p]);
  await page.waitForTimeout(50);
  await touch(cdp, 'touchEnd', []);
}

async function loadGame(page, url, what) {
  await page.goto(url);
  await waitFor(page, () => window.vindrel && 'game-frame' in window.vindrel.events, null, 60000, `${what}: the game scene's first frame`);
}

// The stage loop sets the day up in its first frames (after the consent, on a first start).
function stageSetUp(page, what) {
  return waitFor(page, () => { const s = window.vindrel.state(); return s.level ? s : null; }, null, 10000, `${what}: a stage`);
}

function objectOf(scene, path) {
  return scene.objects.find((o) => o.path === path);
}

// Taps the centre of the active object at `path` (its rect is in canvas pixels).
async function tapObject(page, cdp, box, path, what) {
  const rect = await waitFor(page, (p) => {
    const o = window.vindrel.scene().objects.find((x) => x.path === p);
    return o && o.active ? o.rect : null;
  }, path, 10000, what);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  await tap(page, cdp, { x: box.x + (rect.x + rect.width / 2) / ratio, y: box.y + (rect.y + rect.height / 2) / ratio });
}

const TRANSFER_TARGET = 600 * 1024;
const DESK = [232, 185, 129];  // the desk drawn around the design (assets/ui/desk.svg)

// A store as the web game keeps it (WebPrefStore), for a page to start from.
function presetStore(values) {
  return JSON.stringify({ format: 1, values });
}

// Loads the page once with `values` in its store (the next loads keep what the game saved).
async function startWith(page, url, tag, values, what) {
  await page.addInitScript(([key, store]) => {
    if (location.protocol !== 'http:' || sessionStorage.getItem(key)) return;
    sessionStorage.setItem(key, '1');
    localStorage.setItem('vindrel.prefs', store);
  }, [`vindrel.test.${tag}`, presetStore(values)]);
  await loadGame(page, url, what);
  return stageSetUp(page, what);
}

// Drags along the answer line of the stage the page shows now, and waits for the day to be solved.
async function solveCurrent(page, cdp, box, what) {
  const { stageId } = await page.evaluate(() => window.vindrel.state());
  const record = JSON.parse(readFileSync(`assets/stages/${String(stageId).padStart(3, '0')}/stage.json`, 'utf8'));
  await drag(page, cdp, record.answerLine.map((p) => worldToPage(pictureToWorld(p), box)));
  return waitFor(page, () => { const s = window.vindrel.state(); return s.isSucceeded ? s : null; }, null, 10000, what);
}

// The server serves a copy of the site, so the test can publish an update into it.
const served = mkdtempSync(join(tmpdir(), 'vindrel-site-'));
cpSync(site, served, { recursive: true, preserveTimestamps: true });
const server = await startServer(served, 0, '127.0.0.1', true);
const url = `http://127.0.0.1:${server.address().port}/?ads=instant`;
const { context, close } = await launch();
const page = context.pages()[0] || (await context.newPage());
await page.addInitScript(countGlCalls);
const network = await meterNetwork(await context.newCDPSession(page));
const problems = [];
page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
page.on('console', (m) => { if (m.type() === 'error') console.log(`  [console] ${m.text()}`); });
const thumbnailsFetched = [];
page.on('request', (r) => { if (r.url().endsWith('/thumb.png')) thumbnailsFetched.push(r.url()); });
let failed = false;
try {
  console.log(`web browser test: ${url}`);
  await loadGame(page, url, 'first load');
  // Day 1 is playable from the game scene's first frame: what had come in by then.
  const firstDay = firstDayTransfer([...network], await page.evaluate(() => Object.keys(Module.vindrelFetch.urgent)));
  const box = await page.locator('#canvas').boundingBox();
  const cdp = await context.newCDPSession(page);
  await waitFor(page, () => {
    const o = window.vindrel.scene().objects.find((x) => x.path === 'Canvas/ConsentPanel/GdprOkBtn');
    return o && o.active;
  }, null, 10000, 'the consent panel of a fresh page');
  await page.screenshot({ path: join(artefacts, 'consent.png') });
  await tapObject(page, cdp, box, 'Canvas/ConsentPanel/GdprOkBtn', 'the consent panel of a fresh page');
  let state = await stageSetUp(page, 'first load');
  if (state.level !== 1 || state.isSucceeded || !state.consentGiven)
    throw new Error(`a fresh store should start on day 1 once consent is given, got ${JSON.stringify(state)}`);
  pass('a new player meets the consent panel first, and its OK button starts day 1');

  // What the first visit downloaded before day 1 was playable, as the server sent it.
  const transfer = firstDay;
  const shell = Object.entries(transfer.byPath).filter(([p]) => /^vindrel\.[0-9a-f]{12}\.(js|wasm|data)$/.test(p));
  if (shell.length !== 3 || shell.some(([, r]) => r.encoding !== 'br'))
    throw new Error(`the module, its script and data should come brotli-encoded: ${JSON.stringify(shell)}`);
  if (transfer.bytes > TRANSFER_TARGET)
    throw new Error(`${(transfer.bytes / 1024).toFixed(1)} KiB before day 1, over ${TRANSFER_TARGET / 1024} KiB: ${JSON.stringify(transfer.byPath)}`);
  pass(`day 1 was playable after ${(transfer.bytes / 1024).toFixed(1)} KiB on the wire (brotli), within ${TRANSFER_TARGET / 1024} KiB`);

  // The day's short sounds arrive within moments of the game scene (a player takes longer).
  await waitFor(page, () => {
    const s = window.vindrel.state().sound.sounds;
    return ['tap', 'success', 'coin'].every((n) => s[n] && s[n].state === 'ready');
  }, null, 10000, 'the day\'s sounds');
  const stage = JSON.parse(readFileSync('assets/stages/001/stage.json', 'utf8'));
  if (state.stageId !== stage.id) throw new Error(`day 1 shows stage ${state.stageId}, expected ${stage.id}`);
  const line = stage.answerLine.map((p) => worldToPage(pictureToWorld(p), box));
  await drag(page, cdp, line);
  state = await waitFor(page, () => { const s = window.vindrel.state(); return s.isSucceeded ? s : null; }, null, 10000, 'the stage to be solved');
  await page.screenshot({ path: join(artefacts, 'day1-solved.png') });
  pass(`a touch drag along the answer line solves day 1 (${state.drawResult ? JSON.stringify(state.drawResult) : ''})`);

  await tapObject(page, cdp, box, 'Canvas/BtnNext', 'the next button');
  pass('the next button appears and takes a tap');

  // The page turn: the leaf carries the capture of the solved day (taken before the browser
  // presented that frame) while day 2 is set up beneath it.
  state = await waitFor(page, () => {
    const s = window.vindrel.state();
    return s.book && s.book.turning ? s : null;
  }, null, 20000, 'the page to turn');
  await page.screenshot({ path: join(artefacts, 'page-turn.png') });
  if (!state.book.captured || !state.pager.busy) throw new Error(`the turn holds no capture: ${JSON.stringify(state.book)}`);
  pass('the solved day turns away as a page carrying its capture');

  state = await waitFor(page, () => { const s = window.vindrel.state(); return s.level === 2 ? s : null; }, null, 20000, 'day 2');
  await waitFor(page, () => {
    const o = window.vindrel.scene().objects.find((x) => x.path === 'Canvas/DayPlate/DayText');
    return o && o.active && o.text === '第2天';
  }, null, 10000, 'the day label to read 第2天');
  await page.screenshot({ path: join(artefacts, 'day2.png') });
  pass('day 2 is set up and its label reads 第2天');

  // Sound: the first touch made the page's audio context, whose callback pulls the mix; the
  // sounds came over the network once the game was up; day 1 asked for its chime, the next
  // button's tap and a tick for each coin, and the tune plays round.
  const sound = await waitFor(page, () => {
    const s = window.vindrel.state().sound;
    return s && s.sounds.bgm && s.sounds.bgm.looping ? s : null;
  }, null, 20000, 'the sounds to arrive and the tune to play');
  const failedSounds = Object.keys(sound.sounds).filter((n) => sound.sounds[n].state !== 'ready');
  if (failedSounds.length) throw new Error(`sounds not loaded: ${failedSounds.join(', ')}`);
  const plays = (n) => sound.sounds[n].plays;
  if (plays('success') !== 1 || plays('coin') !== 10 || plays('tap') < 1)
    throw new Error(`day 1's sounds: ${JSON.stringify(sound.sounds)}`);
  const audio = await page.evaluate(() => ({
    state: Module.vindrelAudio ? Module.vindrelAudio.state : 'none', blocks: Module.vindrelAudioBlocks }));
  if (audio.state !== 'running' || !(audio.blocks > 0)) throw new Error(`the audio context: ${JSON.stringify(audio)}`);
  pass(`day 1 played its chime, a tap and ten coin ticks, with the tune, through a running audio context (${audio.blocks} blocks pulled)`);

  // The service worker has taken the page over and the background pictures are in: a second
  // visit gets everything from the cache, asking the server only whether the page changed.
  await waitFor(page, () => navigator.serviceWorker.controller &&
    Module.vindrelFetch.queue.length === 0 && Module.vindrelFetch.active === 0,
  null, 60000, 'the service worker and the background pictures');
  await page.waitForTimeout(500);  // the last pictures written into the cache
  // With the worker in control, chromium finds the page installable (manifest, icons, worker).
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  const manifest = await cdp.send('Page.getAppManifest');
  if (installabilityErrors.length || manifest.errors.length)
    throw new Error(`not installable: ${JSON.stringify(installabilityErrors)} ${JSON.stringify(manifest.errors)}`);
  pass('the page installs: chromium finds no installability problem and no manifest error');
  const before = server.log.length;
  await page.reload();
  await waitFor(page, () => window.vindrel && 'game-frame' in window.vindrel.events, null, 60000, 'the reloaded game scene');
  state = await stageSetUp(page, 'after reload');
  await page.waitForTimeout(1000);
  const second = server.log.slice(before);
  const fetched = second.filter((r) => !(r.conditional && r.status === 304));
  if (fetched.length) throw new Error(`a second visit fetched ${fetched.map((r) => `${r.url} (${r.status})`).join(', ')}`);
  pass(`a second visit fetches nothing but revalidations (${second.length}, each answered 304)`);
  const sceneAgain = await page.evaluate(() => window.vindrel.scene());
  const dayAgain = objectOf(sceneAgain, 'Canvas/DayPlate/DayText');
  if (state.level !== 2 || state.clearedLevel !== 1 || !dayAgain || dayAgain.text !== '第2天' || !dayAgain.active)
    throw new Error(`after a reload: level ${state.level}, cleared ${state.clearedLevel}, label ${dayAgain && dayAgain.text}`);
  const consentAgain = objectOf(sceneAgain, 'Canvas/ConsentPanel');
  if (consentAgain && consentAgain.active) throw new Error('after a reload the consent panel is asked again');
  await page.screenshot({ path: join(artefacts, 'reloaded.png') });
  pass('after a reload the progress is kept (day 2, 1 day cleared) and consent is not asked again');

  // The network warning follows the browser's online state.
  const warningShown = (shown) => waitFor(page, (want) => {
    const o = window.vindrel.scene().objects.find((x) => x.path === 'NetworkCanvas/WorningPanel');
    return o && o.active === want;
  }, shown, 10000, shown ? 'the network warning while offline' : 'the network warning gone once online');
  await context.setOffline(true);
  await warningShown(true);
  await page.screenshot({ path: join(artefacts, 'offline.png') });
  await context.setOffline(false);
  await warningShown(false);
  pass('the network warning shows while the browser is offline and goes once it is back');

  // Offline after the first visit: a reload comes from the service worker's cache and plays.
  await context.setOffline(true);
  await page.reload();
  await waitFor(page, () => window.vindrel && 'game-frame' in window.vindrel.events, null, 60000, 'the game reloaded offline');
  state = await stageSetUp(page, 'offline');
  const offlineDay = state.level;
  await solveCurrent(page, cdp, box, 'the day solved offline');
  await tapObject(page, cdp, box, 'Canvas/BtnNext', 'the next button offline');
  state = await waitFor(page, (d) => { const s = window.vindrel.state(); return s.level === d + 1 ? s : null; }, offlineDay, 20000, 'the next day offline');
  const missing = await page.evaluate(() => Object.entries(Module.vindrelFetch.state).filter(([p, v]) => v === 4).map(([p]) => p));
  if (missing.length) throw new Error(`offline, these could not be had: ${missing.join(', ')}`);
  await page.screenshot({ path: join(artefacts, 'offline-play.png') });
  await context.setOffline(false);
  pass(`offline after the first visit, a reload plays: day ${offlineDay} solved and day ${offlineDay + 1} set up from the cache`);

  // An update that changes only a picture (its name stays): the build publishes a new version
  // into the served site, the next visit installs the new worker, whose cache replaces the old
  // one as a whole, and the picture comes new, not from the old cache.
  const oldVersion = await page.evaluate(() => window.vindrel.build.version);
  const changedArt = 'assets/stages/192/before.png';
  const art = readFileSync(join(served, changedArt));
  const note = Buffer.concat([Buffer.from('tEXt'), Buffer.from('Comment\0retouched')]);
  const chunk = Buffer.alloc(note.length + 8);
  chunk.writeUInt32BE(note.length - 4, 0);
  note.copy(chunk, 4);
  chunk.writeUInt32BE(crc32(note), note.length + 4);
  const retouched = Buffer.concat([art.subarray(0, art.length - 12), chunk, art.subarray(art.length - 12)]);  // before IEND
  writeFileSync(join(served, changedArt), retouched);
  execFileSync(process.execPath, ['tools/web_publish.mjs', join(site, '..', 'link'), 'web', join(site, '..', 'web-icons'), served]);
  await page.reload();
  await waitFor(page, () => window.vindrel && 'game-frame' in window.vindrel.events, null, 60000, 'the updated game');
  const newVersion = await page.evaluate(() => window.vindrel.build.version);
  if (newVersion === oldVersion) throw new Error(`the update kept version ${oldVersion}`);
  const want = `vindrel-${newVersion}`;
  let cacheNames = [];
  for (let t = 0; t < 200 && !(cacheNames.length === 1 && cacheNames[0] === want); t++) {
    await page.waitForTimeout(100);
    cacheNames = await page.evaluate(async () => (await caches.keys()).filter((n) => n.startsWith('vindrel-')));
  }
  if (!(cacheNames.length === 1 && cacheNames[0] === want)) throw new Error(`after the update the caches are ${cacheNames}, not ${want} alone`);
  const shellKept = await page.evaluate(async (files) => {
    const cache = await caches.open(`vindrel-${window.vindrel.build.version}`);
    return Promise.all(['./', files.wasm, files.data, files.js].map(async (f) => !!(await cache.match(f))));
  }, await page.evaluate(() => window.vindrel.build.files));
  if (shellKept.includes(false)) throw new Error(`the new cache lacks part of the shell: ${shellKept}`);
  const artNow = await page.evaluate(async (path) => Array.from(new Uint8Array(await (await fetch(path)).arrayBuffer())), changedArt);
  if (!Buffer.from(artNow).equals(retouched)) throw new Error(`after the update ${changedArt} still comes as before (${artNow.length} bytes)`);
  pass(`an update of one picture replaces the cache as a whole and brings the picture new (${oldVersion} -> ${newVersion}, caches ${cacheNames.join(', ')})`);

  // Reminders: a hidden page schedules eight, kept in the browser's storage; a page opened from
  // one of them (?from-notification=ID) counts the opening once.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await waitFor(page, () => { const s = window.vindrel.state(); return s.notifications && s.notifications.length === 8; }, null, 10000, 'eight reminders once the page is hidden');
  const kept = await page.evaluate(() => JSON.parse(localStorage.getItem('vindrel.notifications') || 'null'));
  if (!kept || kept.scheduled.length !== 8 || kept.scheduled[0].title !== '【很多人过不了这关❗\uFE0F😫】' || kept.scheduled[0].channel !== 'regularly')
    throw new Error(`the kept reminders: ${JSON.stringify(kept && kept.scheduled[0])}`);
  const hours = kept.scheduled.map((n) => Math.round((n.fireTime - kept.scheduled[0].fireTime) / 3600));
  if (hours.join(',') !== '0,12,36,60,84,108,132,156') throw new Error(`reminders fire ${hours.join(',')} h after the first`);
  pass('a hidden page keeps eight reminders in its storage, half a day to a week ahead');
  await page.goto(`${url}&from-notification=${kept.scheduled[2].id}`);
  await waitFor(page, () => window.vindrel && 'game-frame' in window.vindrel.events, null, 60000, 'the game opened from a reminder');
  state = await waitFor(page, () => { const s = window.vindrel.state(); return s.prefs && s.prefs.CountFromNotification === 1 ? s : null; }, null, 10000, 'the opening from a reminder to be counted');
  if (JSON.stringify(state.conversionEvents) !== '["from_push_1"]') throw new Error(`conversion events ${JSON.stringify(state.conversionEvents)}`);
  pass('a page opened from a reminder counts it once (from_push_1)');

  // The room: a player on day 11 with 150 coins opens it from its button and buys the rug.
  await page.goto('about:blank');
  await page.addInitScript(() => {
    if (sessionStorage.getItem('vindrel.test.room')) return;
    sessionStorage.setItem('vindrel.test.room', '1');
    localStorage.setItem('vindrel.prefs', JSON.stringify({ format: 1, values: { ClearedLevel: ['int', 10], TotalCoin: ['int', 150], GDPR_OK: ['int', 0] } }));
  });
  await loadGame(page, url, 'the room');
  await stageSetUp(page, 'the room');
  await tapObject(page, cdp, box, 'Canvas/RoomOpenBtn', 'the room button');
  await tapObject(page, cdp, box, 'Canvas/RoomPanel/BuyBtn', 'the room\'s buy button');
  state = await waitFor(page, () => { const s = window.vindrel.state(); return s.roomLevel === 1 ? s : null; }, null, 10000, 'the first room item');
  if (state.coins !== 50) throw new Error(`the rug should leave 50 coins, found ${state.coins}`);
  await page.waitForTimeout(1200);
  await page.screenshot({ path: join(artefacts, 'room.png') });
  pass('on day 11 the room opens from its button and the first item costs 100 of 150 coins');

  // The stage list: the same player (day 11, ten days cleared) comes back, opens it from the
  // day label and replays day 2.
  await loadGame(page, url, 'the stage list');
  await page.waitForTimeout(500);
  if (thumbnailsFetched.length) throw new Error(`thumbnails fetched before a list was opened: ${thumbnailsFetched.join(', ')}`);
  await stageSetUp(page, 'the stage list');
  await tapObject(page, cdp, box, 'Canvas/StageListOpenBtn', 'the stage list button');
  await waitFor(page, () => {
    const o = window.vindrel.scene().objects.find((x) => x.path === 'Canvas/StageList/StageGrid/Content/Day2/Thumbnail');
    return o && o.active;
  }, null, 20000, 'day 2\'s thumbnail in the stage list');
  await page.waitForTimeout(300);
  await page.screenshot({ path: join(artefacts, 'stage-list.png') });
  if (thumbnailsFetched.length > 10)
    throw new Error(`${thumbnailsFetched.length} thumbnails fetched for the 10 cleared days: ${thumbnailsFetched.join(', ')}`);
  pass(`the day label opens the stage list; ${thumbnailsFetched.length} thumbnails fetched, only for the cleared days shown`);
  await tapObject(page, cdp, box, 'Canvas/StageList/StageGrid/Content/Day2', 'day 2 in the stage list');
  state = await waitFor(page, () => { const s = window.vindrel.state(); return s.level === 2 ? s : null; }, null, 10000, 'day 2 from the list');
  if (state.clearedLevel !== 10) throw new Error(`replaying day 2 changed the saved level to ${state.clearedLevel}`);
  await page.screenshot({ path: join(artefacts, 'stage-list-day2.png') });
  pass('choosing day 2 in the list replays it and keeps the 10 days cleared');

  // Idle: day 3 has nothing moving, so once its entrance is over no frame draws, though the
  // browser goes on calling; day 1's guide circles, but a hidden page draws nothing at all.
  await startWith(page, url, 'idle', { ClearedLevel: ['int', 2], GDPR_OK: ['int', 0] }, 'a still day');
  await page.waitForTimeout(3000);
  const still = await drawRate(page, 2000);
  if (still.drawsPerSecond !== 0 || !(still.framesPerSecond > 20))
    throw new Error(`a still screen: ${JSON.stringify(still)}`);
  await startWith(page, url, 'hidden', { ClearedLevel: ['int', 0], GDPR_OK: ['int', 0] }, 'a moving day');
  await page.waitForTimeout(1500);
  const moving = await drawRate(page, 1000);
  await page.evaluate(pretendHidden, true);
  const hidden = await drawRate(page, 2000);
  await page.evaluate(pretendHidden, false);
  if (!(moving.drawsPerSecond > 0) || hidden.drawsPerSecond !== 0 || hidden.clearsPerSecond !== 0 || !(hidden.framesPerSecond > 20))
    throw new Error(`day 1 shown ${JSON.stringify(moving)}, hidden ${JSON.stringify(hidden)}`);
  pass(`no WebGL draw on a still screen (${still.framesPerSecond.toFixed(0)} frames/s called) nor on a hidden page (day 1 drew ${moving.drawsPerSecond.toFixed(0)} draws/s shown)`);

  // The day's coins are owed from the moment it is solved: a reload before 下一关 pays them.
  state = await startWith(page, url, 'owed', { ClearedLevel: ['int', 4], TotalCoin: ['int', 3], GDPR_OK: ['int', 0] }, 'day 5');
  await solveCurrent(page, cdp, box, 'day 5 solved');
  const owed = await page.evaluate(() => JSON.parse(localStorage.getItem('vindrel.prefs')).values);
  if (!owed.PendingStageReward || owed.PendingStageReward[1] !== 10 || owed.ClearedLevel[1] !== 5)
    throw new Error(`the solved day's store: ${JSON.stringify(owed)}`);
  await page.reload();
  await waitFor(page, () => window.vindrel && 'game-frame' in window.vindrel.events, null, 60000, 'the game reloaded before 下一关');
  state = await waitFor(page, () => { const s = window.vindrel.state(); return s.coins === 13 ? s : null; }, null, 10000, 'the owed coins to land');
  if (state.level !== 6 || state.prefs.PendingStageReward !== 0) throw new Error(`after paying: ${JSON.stringify(state.prefs)}`);
  pass('a day solved and reloaded before 下一关 pays its 10 coins at the next start');

  // Every shape shows the desk out to its corners: no bars.
  for (const [width, height] of [[390, 844], [844, 390], [320, 568]]) {
    await page.setViewportSize({ width, height });
    await page.waitForTimeout(700);
    const shot = await page.screenshot({ path: join(artefacts, `shape-${width}x${height}.png`) });
    const pixels = pngPixels(shot);
    const edge = 3;
    for (const [x, y] of [[edge, edge], [pixels.width - 1 - edge, edge], [edge, pixels.height - 1 - edge],
      [pixels.width - 1 - edge, pixels.height - 1 - edge]]) {
      const c = pixels.at(x, y);
      if (DESK.some((v, i) => Math.abs(c[i] - v) > 12))
        throw new Error(`${width}x${height}: the pixel at (${x}, ${y}) is ${c.slice(0, 3)}, not the desk`);
    }
    // A phone held sideways gets the hint to turn it; upright, none.
    const hint = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    if ((hint !== 'none') !== (width > height)) throw new Error(`${width}x${height}: the rotate hint is ${hint}`);
  }
  pass('portrait, landscape and 320x568 pages show the desk to all four corners; only landscape hints to turn the phone');

  // Landscape plays: day 1 solved by touch on the game laid out in the middle of the window.
  await page.setViewportSize({ width: 844, height: 390 });
  await startWith(page, url, 'landscape', { ClearedLevel: ['int', 0], GDPR_OK: ['int', 0] }, 'day 1 in landscape');
  const wideBox = await page.locator('#canvas').boundingBox();
  await solveCurrent(page, cdp, wideBox, 'day 1 solved in landscape');
  await page.screenshot({ path: join(artefacts, 'landscape-solved.png') });
  await page.setViewportSize({ width: 390, height: 844 });
  pass('in landscape a touch drag solves day 1');

  // A notched phone (insets 47 px at the top, 34 at the bottom): the top bar and the bottom
  // buttons keep out of them, the desk still reaches every edge.
  const INSETS = { top: 47, bottom: 34, left: 0, right: 0 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: INSETS });
  await startWith(page, url, 'notch', { ClearedLevel: ['int', 2], GDPR_OK: ['int', 0] }, 'a notched phone');
  await page.waitForTimeout(1500);
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const notched = await page.evaluate(() => window.vindrel.scene());
  const heightPx = 844 * ratio;
  for (const [path, edge] of [['Canvas/SettingsOpenBtn', 'top'], ['Canvas/DayPlate', 'top'], ['Canvas/CoinPlate', 'top'],
    ['Canvas/BtnHint', 'bottom'], ['Canvas/PrivacyPolicyBtn', 'bottom']]) {
    const o = objectOf(notched, path);
    if (!o || !o.active) throw new Error(`a notched phone shows no ${path}`);
    const inside = edge === 'top' ? o.rect.y >= INSETS.top * ratio - 1 : o.rect.y + o.rect.height <= heightPx - INSETS.bottom * ratio + 1;
    if (!inside) throw new Error(`a notched phone: ${path} at ${JSON.stringify(o.rect)} reaches into the ${edge} inset`);
  }
  const notchShot = pngPixels(await page.screenshot({ path: join(artefacts, 'notched.png') }));
  for (const [x, y] of [[3, 3], [notchShot.width - 4, notchShot.height - 4]]) {
    const c = notchShot.at(x, y);
    if (DESK.some((v, i) => Math.abs(c[i] - v) > 12)) throw new Error(`a notched phone: (${x}, ${y}) is ${c.slice(0, 3)}, not the desk`);
  }
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  pass('on a notched phone the top bar and the bottom buttons keep within the safe area, the desk fills the screen');

  // From the first paint to the game scene of a new player's first visit (a fresh browser, so
  // the whole download is watched) nothing flashes dark: every frame seen on the way in is the
  // loading paper or the desk at its corners.
  const fresh = await launch();
  const watch = fresh.context.pages()[0] || (await fresh.context.newPage());
  watch.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  const arriving = watch.goto(url);
  let sawGame = false;
  let looks = 0;
  for (let i = 0; i < 400; i++) {
    const png = await watch.screenshot({ timeout: 2000 }).catch(() => null);  // none before the first paint
    if (!png) continue;
    const shot = pngPixels(png);
    looks++;
    const w = shot.width, h = shot.height;
    for (const [x, y] of [[3, 3], [w - 4, 3], [3, h - 4], [w - 4, h - 4]]) {
      const [r, g, b] = shot.at(x, y);
      if (0.3 * r + 0.59 * g + 0.11 * b < 140) throw new Error(`look ${looks} on the way in: (${x}, ${y}) is ${[r, g, b]}`);
    }
    const up = await watch.evaluate(() => window.vindrel && 'game-frame' in window.vindrel.events).catch(() => false);
    if (up && i > 3) {
      sawGame = true;
      break;
    }
  }
  await arriving;
  await watch.close();
  if (!sawGame) throw new Error(`the game scene never came in ${looks} looks`);
  pass(`nothing dark on the way in (${looks} looks from the first paint to the game scene)`);

  // Without WebGL, whether the page's own check finds none or the game's canvas gets none, the
  // player reads what to do in Chinese and the game does not start.
  for (const [what, refused] of [['a browser without WebGL', 'any'], ['a canvas that gives the game no WebGL', 'canvas']]) {
    const bare = await fresh.context.newPage();
    await bare.addInitScript((which) => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        if (/webgl/.test(kind) && (which === 'any' || this.id === 'canvas')) return null;
        return original.call(this, kind, ...rest);
      };
    }, refused);
    await bare.goto(url);
    await waitFor(bare, () => 'error' in window.vindrel.events, null, 60000, `${what}: the start to fail`);
    const message = await bare.textContent('#status');
    const shown = await bare.evaluate(() => !document.getElementById('loading').classList.contains('done'));
    if (!message.includes('WebGL') || !message.includes('刷新本页') || !shown || /[A-Za-z]{3,} [a-z]{3,}/.test(message.replace(/WebGL|Chrome|Edge|Firefox|Safari/g, '')))
      throw new Error(`${what}: the page says "${message}" (shown ${shown})`);
    if (await bare.evaluate(() => 'game-frame' in window.vindrel.events)) throw new Error(`${what}: the game started`);
    await bare.screenshot({ path: join(artefacts, `no-webgl-${refused}.png`) });
    await bare.close();
  }
  await fresh.close();
  pass('without WebGL the page says in Chinese what to do, whether its own check or the game finds none');

  if (problems.length) throw new Error(problems.join('\n'));
  pass('no page errors');
} catch (error) {
  failed = true;
  console.error(`  not ok - ${error.message}`);
  await page.screenshot({ path: join(artefacts, 'failure.png') }).catch(() => {});
} finally {
  await close();
  server.close();
  rmSync(served, { recursive: true, force: true });
}
console.log(`web browser test: ${passed} passed, ${failed ? 1 : 0} failed (screenshots in ${artefacts}/)`);
process.exit(failed ? 1 : 0);
