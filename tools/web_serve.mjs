#!/usr/bin/env node
// The web build's static file server, on 127.0.0.1 only, serving as a production host would:
//   node tools/web_serve.mjs [SITE_DIR] [PORT]     (PORT 0 picks a free one)
// - Files below SITE_DIR with their proper types (application/wasm, so browsers compile the
//   module while it streams) and lengths; anything outside SITE_DIR, folders, the
//   precompressed siblings themselves and missing files give 404.
// - The build's precompressed siblings (X.br, X.gz, tools/web_publish.mjs writes them) are sent
//   with Content-Encoding when the request's Accept-Encoding takes them (brotli first), with
//   Vary: Accept-Encoding.
// - A strong ETag per representation (the content's hash plus its encoding), so a revalidation
//   (If-None-Match) gets 304 without a body.
// - Content-hashed names (vindrel.0123456789ab.wasm) never change: cached for a year,
//   immutable. Everything else (the page, the service worker, the manifest, stage pictures)
//   revalidates on every use (no-cache).
// Also imported by the browser test and the benchmark (with `record`, server.log lists what
// the browser asked for).
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.webmanifest': 'application/manifest+json; charset=utf-8',
  '.png': 'image/png',
  '.ogg': 'audio/ogg',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];  // in order of preference
const HASHED = /\.[0-9a-f]{12}\.[a-z0-9]+$/;
const IMMUTABLE = 'public, max-age=31536000, immutable';

// The codings a request's Accept-Encoding takes (q > 0).
export function acceptedEncodings(header) {
  const taken = new Set();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

// `record`: keep a list of the requests (server.log) for tests and measurements.
export function startServer(siteDir, port = 0, host = '127.0.0.1', record = false) {
  const root = resolve(siteDir);
  const etags = new Map();  // file -> { key: size and mtime, tag }
  const etagOf = (file, stat, coding) => {
    const key = `${stat.size}:${stat.mtimeMs}`;
    let known = etags.get(file);
    if (!known || known.key !== key) {
      known = { key, tag: createHash('sha256').update(readFileSync(file)).digest('base64url').slice(0, 22) };
      etags.set(file, known);
    }
    return `"${known.tag}${coding ? '-' + coding : ''}"`;
  };
  const log = [];
  const server = createServer((req, res) => {
    const entry = { method: req.method, url: req.url, conditional: !!req.headers['if-none-match'], status: 0, bytes: 0, encoding: '' };
    if (record) log.push(entry);
    const send = (status, headers, body) => {
      entry.status = status;
      res.writeHead(status, headers);
      res.end(body);
    };
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      send(400, { 'Content-Type': 'text/plain' }, 'bad request');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      send(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' }, 'method not allowed');
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    const ext = extname(file).toLowerCase();
    let stat;
    if ((file !== root && !file.startsWith(root + sep)) || ext === '.br' || ext === '.gz' ||
        !(stat = safeStat(file)) || !stat.isFile()) {
      send(404, { 'Content-Type': 'text/plain' }, 'not found');
      return;
    }
    let served = file, servedStat = stat, coding = '';
    const taken = acceptedEncodings(req.headers['accept-encoding']);
    for (const [name, suffix] of ENCODINGS) {
      const s = taken.has(name) && safeStat(file + suffix);
      if (s && s.isFile()) {
        served = file + suffix;
        servedStat = s;
        coding = name;
        break;
      }
    }
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      'Cache-Control': HASHED.test(file) ? IMMUTABLE : 'no-cache',
      ETag: etagOf(served, servedStat, coding),
      'X-Content-Type-Options': 'nosniff',
    };
    if (safeStat(file + '.br') || safeStat(file + '.gz')) headers.Vary = 'Accept-Encoding';
    const wanted = req.headers['if-none-match'];
    if (wanted && wanted.split(',').map((t) => t.trim().replace(/^W\//, '')).some((t) => t === headers.ETag || t === '*')) {
      delete headers['Content-Type'];
      send(304, headers);
      return;
    }
    if (coding) headers['Content-Encoding'] = coding;
    headers['Content-Length'] = servedStat.size;
    entry.status = 200;
    entry.encoding = coding;
    entry.bytes = servedStat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    // A file removed under a running server (a rebuild) ends that response, not the server.
    createReadStream(served).on('error', () => res.destroy()).pipe(res);
  });
  server.log = log;
  return new Promise((resolveListen, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolveListen(server));
  });
}

function safeStat(file) {
  try {
    return statSync(file);
  } catch {
    return null;
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const site = process.argv[2] || 'build/web/site';
  const port = Number(process.argv[3] ?? 8080);
  const server = await startServer(site, port);
  const { address, port: bound } = server.address();
  console.log(`Vindrel (web) is served at http://${address}:${bound}/  (Ctrl+C stops)`);
}
