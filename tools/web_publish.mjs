#!/usr/bin/env node
// Finishes the web site after the link (called by the web build, see tools/web_site.cmake):
//   node tools/web_publish.mjs LINK_DIR PAGE_DIR ICON_DIR SITE_DIR
// - The module, its JavaScript and its preloaded data (LINK_DIR/vindrel.{js,wasm,data}) get
//   content-hashed names (vindrel.<12 hex>.wasm), which the server may cache for ever; copies
//   of earlier builds are removed.
// - The page (PAGE_DIR/index.html) gets the page script inlined (one round trip less before
//   the downloads start), the build's names (window.vindrelBuild) and preload links, so the
//   module, its script and the data download in parallel from the first byte of the page.
// - The service worker (PAGE_DIR/sw.js) gets the build's version (a hash of the shell and of
//   every file below SITE_DIR/assets) and its shell list; the manifest and the icons
//   (ICON_DIR, baked from web/icon.svg) are copied.
// - Every text and wasm file gets precompressed siblings: X.br (brotli, quality 11) and X.gz
//   (gzip -9), rewritten only when X changed.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readdirSync, readFileSync, renameSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, extname, join, relative } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [linkDir, pageDir, iconDir, site] = process.argv.slice(2);
if (!site) {
  console.error('usage: web_publish.mjs LINK_DIR PAGE_DIR ICON_DIR SITE_DIR');
  process.exit(2);
}

const hashOf = (data) => createHash('sha256').update(data).digest('hex').slice(0, 12);

// Writes only when the content differs, so unchanged files keep their time (and siblings).
function put(path, data) {
  if (existsSync(path) && readFileSync(path).equals(Buffer.from(data))) return;
  writeFileSync(path + '.tmp', data);
  renameSync(path + '.tmp', path);
}

const build = { files: {}, sizes: {} };
for (const ext of ['js', 'wasm', 'data']) {
  const data = readFileSync(join(linkDir, `vindrel.${ext}`));
  const name = `vindrel.${hashOf(data)}.${ext}`;
  put(join(site, name), data);
  build.files[ext] = name;
  build.sizes[ext] = data.length;
}
// Earlier builds' copies (and the unhashed names of older site layouts).
const current = new Set(Object.values(build.files));
for (const name of readdirSync(site)) {
  const m = /^(vindrel(?:\.[0-9a-f]{12})?\.(?:js|wasm|data)|vindrel_page\.js)(\.br|\.gz)?$/.exec(name);
  if (m && !current.has(m[1])) rmSync(join(site, name));
}

const icons = readdirSync(iconDir).filter((n) => n.endsWith('.png') || n.endsWith('.svg')).sort();
for (const name of icons) put(join(site, name), readFileSync(join(iconDir, name)));
put(join(site, 'manifest.webmanifest'), readFileSync(join(pageDir, 'manifest.webmanifest')));

// The version covers everything the shell holds and every file the game fetches later (the
// pictures and sounds keep their names when they change, and the worker serves them from the
// version's cache), so any change installs a fresh cache.
const shell = ['./', ...Object.values(build.files), 'manifest.webmanifest', ...icons];
const template = readFileSync(join(pageDir, 'index.html'), 'utf8');
const pageScript = readFileSync(join(pageDir, 'vindrel_page.js'), 'utf8');
const versionHash = createHash('sha256');
for (const part of [template, pageScript, ...shell.slice(1).map((n) => readFileSync(join(site, n)))]) versionHash.update(part);
const fetchedLater = existsSync(join(site, 'assets')) ? walk(join(site, 'assets')).filter((f) => !/\.(br|gz)$/.test(f)).sort() : [];
for (const file of fetchedLater) versionHash.update(`${relative(site, file)}\n`).update(readFileSync(file));
build.version = versionHash.digest('hex').slice(0, 12);

const preloads = [
  `<link rel="preload" href="${build.files.wasm}" as="fetch" type="application/wasm" crossorigin>`,
  `<link rel="preload" href="${build.files.data}" as="fetch" crossorigin>`,
  `<link rel="preload" href="${build.files.js}" as="script">`,
].join('\n');
const marker = '<!-- build: preloads -->';
const scriptTag = '<script src="vindrel_page.js"></script>';
if (!template.includes(marker) || !template.includes(scriptTag)) {
  console.error(`web_publish: ${join(pageDir, 'index.html')} lacks "${marker}" or "${scriptTag}"`);
  process.exit(1);
}
const page = template.replace(marker, preloads).replace(scriptTag,
  `<script>window.vindrelBuild = ${JSON.stringify(build)};</script>\n<script>\n${pageScript}</script>`);
put(join(site, 'index.html'), page);
const worker = `self.vindrelBuild = ${JSON.stringify({ version: build.version, shell })};\n` +
  readFileSync(join(pageDir, 'sw.js'), 'utf8');
put(join(site, 'sw.js'), worker);

// Precompressed siblings of every file a browser gets as text or wasm (pictures are
// compressed already).
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.wasm', '.data', '.json', '.webmanifest', '.svg', '.css', '.txt']);
function walk(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? walk(path) : [path];
  });
}
for (const file of walk(site)) {
  if (!COMPRESSED.has(extname(file))) continue;
  const source = statSync(file);
  const fresh = (sibling) => existsSync(sibling) && statSync(sibling).mtimeMs >= source.mtimeMs;
  if (fresh(file + '.br') && fresh(file + '.gz')) continue;
  const data = readFileSync(file);
  writeFileSync(file + '.gz', gzipSync(data, { level: 9 }));
  writeFileSync(file + '.br', brotliCompressSync(data, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: 11,
      [constants.BROTLI_PARAM_LGWIN]: 24,
      [constants.BROTLI_PARAM_SIZE_HINT]: data.length,
      [constants.BROTLI_PARAM_MODE]: extname(file) === '.wasm' || extname(file) === '.data'
        ? constants.BROTLI_MODE_GENERIC : constants.BROTLI_MODE_TEXT,
    },
  }));
}
// Siblings whose file is gone.
for (const file of walk(site)) {
  if ((file.endsWith('.br') || file.endsWith('.gz')) && !existsSync(file.slice(0, -3))) rmSync(file);
}
console.log(`web_publish: ${basename(site)}/ version ${build.version}: ${Object.values(build.files).join(', ')}`);
