// The page's files served as a static web server serves them, for `make serve` and the
// tests: each file as it is or, where the browser takes it, its brotli (.br) or gzip
// (.gz) copy made by assemble_site.js, with Content-Encoding and Vary saying so; an
// ETag per copy, so that a browser revalidates what it holds instead of fetching it
// again; nothing outside the site's directory.
//
//   node site_server.js SITE [PORT]   (127.0.0.1; PORT 8000, 0 for any free port)
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
  '.json': 'application/json',
};

// The encodings that an Accept-Encoding header takes (q=0 refuses one), best first.
function accepted(header) {
  const taken = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return ['br', 'gzip'].filter((name) => taken.has(name) || taken.has('*'));
}

const suffixes = {br: '.br', gzip: '.gz'};

function fileIn(root, pathname) {
  let name;
  try {
    name = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
  if (!file.startsWith(root + path.sep)) return null;
  try {
    return fs.statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Serves `site`; `options.port` (0: any free one), `options.sent(record)` told of each
// response: {path, encoding, bytes} (the body's bytes as sent). Resolves with the
// server's origin and a close function.
function serve(site, {port = 0, sent = () => {}} = {}) {
  const root = path.resolve(site);
  const server = http.createServer((request, response) => {
    const pathname = new URL(request.url, 'http://localhost').pathname;
    const file = fileIn(root, pathname);
    if (file === null || !['GET', 'HEAD'].includes(request.method)) {
      response.writeHead(file === null ? 404 : 405, {'Content-Type': 'text/plain; charset=utf-8'});
      response.end(file === null ? 'Not found\n' : 'Only GET and HEAD\n');
      return;
    }
    let encoding = null;
    let body = file;
    for (const name of accepted(request.headers['accept-encoding'])) {
      if (fs.existsSync(file + suffixes[name])) {
        encoding = name;
        body = file + suffixes[name];
        break;
      }
    }
    const stat = fs.statSync(body);
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${encoding ? `-${encoding}` : ''}"`;
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'ETag': tag,
      'Vary': 'Accept-Encoding',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      sent({path: pathname, encoding, bytes: 0});
      return;
    }
    headers['Content-Length'] = stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      sent({path: pathname, encoding, bytes: 0});
      return;
    }
    const content = fs.readFileSync(body);
    response.end(content);
    sent({path: pathname, encoding, bytes: content.length});
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({
      origin: `http://127.0.0.1:${server.address().port}`,
      close: () => new Promise((done) => {
        server.close(done);
        server.closeAllConnections();
      }),
    }));
  });
}

module.exports = {serve, accepted};

if (require.main === module) {
  const [site, port = '8000'] = process.argv.slice(2);
  if (!site || !/^\d+$/.test(port) || !fs.existsSync(path.join(site, 'index.html'))) {
    console.error(site && /^\d+$/.test(port) ? `${site}/index.html is missing: run make web`
                                             : 'usage: node site_server.js SITE [PORT]');
    process.exit(2);
  }
  serve(site, {port: Number(port)}).then(({origin}) => {
    console.log(`ACREWISE page: ${origin}/  (Ctrl-C stops the server)`);
  }, (error) => {
    console.error(`site_server: port ${port}: ${error.message}`);
    process.exit(1);
  });
}
