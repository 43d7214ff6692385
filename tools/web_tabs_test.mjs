#!/usr/bin/env node
// Two tabs of the game in one browser share its saved store, so only one may play: the second
// says the game is open elsewhere and does not start, and starts once the first is closed.
// Checked with Web Locks and, with those hidden, with the broadcast-channel fallback.
//   node tools/web_tabs_test.mjs [SITE_DIR]
import { launch, waitFor } from './web_lib.mjs';
import { startServer } from './web_serve.mjs';

const site = process.argv[2] || 'build/web/site';
const server = await startServer(site, 0);
const url = `http://127.0.0.1:${server.address().port}/?ads=instant`;

const gameShown = () => window.vindrel && 'game-frame' in window.vindrel.events;

async function twoTabs(what, hideLocks) {
  const { context, close } = await launch();
  try {
    if (hideLocks) await context.addInitScript(() => Object.defineProperty(navigator, 'locks', { value: undefined }));
    const first = context.pages()[0] || (await context.newPage());
    await first.goto(url);
    await waitFor(first, gameShown, null, 60000, `${what}: the first tab's game`);
    const second = await context.newPage();
    await second.goto(url);
    await waitFor(second, () => window.vindrel && 'open-elsewhere' in window.vindrel.events, null, 10000,
      `${what}: the second tab's notice`);
    const notice = await second.textContent('#status');
    if (!notice.includes('另一个标签页')) throw new Error(`${what}: the second tab says "${notice}"`);
    await second.waitForTimeout(2000);
    if (await second.evaluate(() => 'first-frame' in window.vindrel.events))
      throw new Error(`${what}: the second tab started the game beside the first`);
    await first.close();
    await waitFor(second, gameShown, null, 60000, `${what}: the second tab's game once the first closed`);
    console.log(`  ok - ${what}: a second tab waits with a notice and starts when the first closes`);
  } finally {
    await close();
  }
}

let failed = false;
try {
  console.log(`web tabs test: ${url}`);
  await twoTabs('Web Locks', false);
  await twoTabs('broadcast channel', true);
} catch (error) {
  failed = true;
  console.error(`web tabs test FAILED: ${error.message}`);
} finally {
  server.close();
}
process.exit(failed ? 1 : 0);
