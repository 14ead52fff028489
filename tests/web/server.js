'use strict';
// A static server for the web build on 127.0.0.1: the folder as it is, .wasm as application/wasm,
// gzip when the browser asks for it (so the transfer size is what a real host would send), and
// nothing cached by the browser (each load of the page fetches its assets again).
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.css': 'text/css',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};

// The file a request names, or null when it leaves the root or names no file.
function resolve(root, urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.resolve(root, '.' + rel);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Starts serving `root`; resolves to { url, close(), sent } where sent lists every response
// ({ path, bytes, encoding }) for the size figures.
function serve(root, { port = 0 } = {}) {
  root = path.resolve(root);
  const gzipped = new Map();  // file -> { mtimeMs, body }
  const sent = [];
  const server = http.createServer((req, res) => {
    const file = resolve(root, req.url);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    if (!file && req.url === '/favicon.ico') {
      res.writeHead(204).end();  // the page has none; the browser asks anyway
      return;
    }
    if (!file) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store',
      'Vary': 'Accept-Encoding',
      // Cross-origin isolation, as docs/web.md asks of a host: the page's clock then counts in
      // microseconds instead of tenths of a millisecond (the frame times are a millisecond or so).
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
    };
    let body = fs.readFileSync(file);
    const rawBytes = body.length;
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const mtimeMs = fs.statSync(file).mtimeMs;
      let cached = gzipped.get(file);
      if (!cached || cached.mtimeMs !== mtimeMs) {
        cached = { mtimeMs, body: zlib.gzipSync(body, { level: 9 }) };
        gzipped.set(file, cached);
      }
      body = cached.body;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
    sent.push({ path: path.relative(root, file), bytes: body.length, rawBytes, encoding: headers['Content-Encoding'] || 'identity' });
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => {
      ok({
        url: `http://127.0.0.1:${server.address().port}/`,
        sent,
        close: () => new Promise(done => {
          server.closeAllConnections?.();
          server.close(() => done());
        }),
      });
    });
  });
}

module.exports = { serve };

// `node tests/web/server.js DIR [PORT]`: serves DIR until killed (to look at the page by hand).
if (require.main === module) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node tests/web/server.js DIR [PORT]');
    process.exit(2);
  }
  serve(dir, { port: Number(port || 8080) }).then(s => console.log(`serving ${dir} at ${s.url}`));
}
