// Shared by the web build's browser test and benchmark: Debian's chromium through
// playwright-core, headless with software WebGL (SwiftShader), on a fresh profile.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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
