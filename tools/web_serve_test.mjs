#!/usr/bin/env node
// The web server's answers (tools/web_serve.mjs) over a small site of its own: the encoding
// picked by Accept-Encoding, types, caching, ETags and revalidation, and what it refuses.
//   node tools/web_serve_test.mjs
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { startServer } from './web_serve.mjs';

const top = mkdtempSync(join(tmpdir(), 'vindrel-serve-'));
const site = join(top, 'site');
const PAGE = '<!doctype html><title>page</title>' + 'x'.repeat(200);
const MODULE = Buffer.from('\0asm module bytes '.repeat(20));
mkdirSync(join(site, 'assets'), { recursive: true });
for (const [name, data] of [['index.html', PAGE], ['vindrel.0123456789ab.wasm', MODULE]]) {
  writeFileSync(join(site, name), data);
  writeFileSync(join(site, name + '.br'), brotliCompressSync(data));
  writeFileSync(join(site, name + '.gz'), gzipSync(data));
}
writeFileSync(join(site, 'assets', 'picture.png'), Buffer.from([0x89, 0x50, 0x4e, 0x47]));
writeFileSync(join(top, 'secret.txt'), 'outside the site');

const server = await startServer(site, 0);
const port = server.address().port;

function get(path, headers = {}, method = 'GET') {
  return new Promise((done, fail) => {
    const req = request({ host: '127.0.0.1', port, path, method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', fail);
    req.end();
  });
}

const decode = { br: brotliDecompressSync, gzip: gunzipSync, identity: (b) => b };
let failures = 0;
function check(what, ok, detail) {
  if (ok) console.log(`  ok - ${what}`);
  else {
    failures++;
    console.log(`  not ok - ${what}: ${detail}`);
  }
}

try {
  // [path, Accept-Encoding, encoding sent, type, caching, content]
  const served = [
    ['/', 'gzip, deflate, br', 'br', 'text/html; charset=utf-8', 'no-cache', PAGE],
    ['/index.html', 'gzip, deflate', 'gzip', 'text/html; charset=utf-8', 'no-cache', PAGE],
    ['/', 'br;q=0, gzip', 'gzip', 'text/html; charset=utf-8', 'no-cache', PAGE],
    ['/', '', 'identity', 'text/html; charset=utf-8', 'no-cache', PAGE],
    ['/vindrel.0123456789ab.wasm', 'br', 'br', 'application/wasm', 'public, max-age=31536000, immutable', MODULE],
    ['/vindrel.0123456789ab.wasm', 'identity', 'identity', 'application/wasm', 'public, max-age=31536000, immutable', MODULE],
    ['/assets/picture.png', 'gzip, br', 'identity', 'image/png', 'no-cache', null],
  ];
  const tags = new Set();
  for (const [path, accept, encoding, type, caching, content] of served) {
    const r = await get(path, accept ? { 'Accept-Encoding': accept } : {});
    const what = `${path} taking "${accept}"`;
    const sent = r.headers['content-encoding'] || 'identity';
    const body = r.status === 200 && decode[sent] ? decode[sent](r.body) : r.body;
    check(`${what}: 200, ${encoding}, ${type}, ${caching}`,
      r.status === 200 && sent === encoding && r.headers['content-type'] === type && r.headers['cache-control'] === caching &&
        Number(r.headers['content-length']) === r.body.length && (content === null || body.equals(Buffer.from(content))),
      `${r.status} ${sent} ${r.headers['content-type']} ${r.headers['cache-control']} length ${r.headers['content-length']}/${r.body.length}`);
    check(`${what}: a strong ETag${content === null ? ' and no Vary' : ', Vary: Accept-Encoding'}`,
      /^"[^"]+"$/.test(r.headers.etag || '') && (content === null ? !r.headers.vary : r.headers.vary === 'Accept-Encoding'),
      `ETag ${r.headers.etag}, Vary ${r.headers.vary}`);
    tags.add(`${path === '/' ? '/index.html' : path} ${encoding} ${r.headers.etag}`);
  }
  check('each file and encoding has its own ETag', new Set([...tags].map((t) => t.split(' ')[2])).size ===
    new Set([...tags].map((t) => t.split(' ').slice(0, 2).join(' '))).size, [...tags].join('; '));

  // Revalidation: the same representation's tag gets 304 without a body; another's gets the file.
  const first = await get('/', { 'Accept-Encoding': 'br' });
  const again = await get('/', { 'Accept-Encoding': 'br', 'If-None-Match': first.headers.etag });
  check('a revalidation with the tag answers 304 without a body', again.status === 304 && again.body.length === 0 &&
    again.headers.etag === first.headers.etag, `${again.status}, ${again.body.length} bytes`);
  const other = await get('/', { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
  check('the brotli tag does not revalidate the gzip file', other.status === 200 && other.headers['content-encoding'] === 'gzip',
    `${other.status} ${other.headers['content-encoding']}`);
  const head = await get('/', { 'Accept-Encoding': 'br' }, 'HEAD');
  check('HEAD sends the headers without the body', head.status === 200 && head.body.length === 0 &&
    head.headers.etag === first.headers.etag, `${head.status}, ${head.body.length} bytes`);

  // Refused: outside the site, the siblings themselves, folders, missing files, other methods.
  for (const [path, status, method] of [
    ['/../secret.txt', 404], ['/%2e%2e/secret.txt', 404], ['/assets/..%2f..%2fsecret.txt', 404],
    ['/index.html.br', 404], ['/index.html.gz', 404], ['/assets', 404], ['/missing.js', 404],
    ['/%E0%A4%A', 400], ['/', 405, 'POST'],
  ]) {
    const r = await get(path, {}, method);
    check(`${method || 'GET'} ${path} is refused with ${status}`, r.status === status && !r.body.includes('outside the site'),
      `${r.status}: ${r.body.toString().slice(0, 40)}`);
  }
} finally {
  server.close();
  rmSync(top, { recursive: true, force: true });
}
console.log(`web server test: ${failures ? `${failures} failed` : 'all passed'}`);
process.exit(failures ? 1 : 0);
