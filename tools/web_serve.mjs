#!/usr/bin/env node
// A small static file server for the web build, on 127.0.0.1 only.
//   node tools/web_serve.mjs [SITE_DIR] [PORT]     (PORT 0 picks a free one)
// Serves files below SITE_DIR with their proper types (application/wasm for the module, so
// browsers compile it while it streams) and their length; anything outside SITE_DIR, folders
// and missing files give 404. Also imported by the browser test and the benchmark.
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
  '.ico': 'image/x-icon',
};

export function startServer(siteDir, port = 0, host = '127.0.0.1') {
  const root = resolve(siteDir);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end('bad request');
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(root, path));
    let stat;
    if ((file !== root && !file.startsWith(root + sep)) || !(stat = safeStat(file)) || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': TYPES[extname(file).toLowerCase()] || 'application/octet-stream',
      'Content-Length': stat.size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    createReadStream(file).pipe(res);
  });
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
