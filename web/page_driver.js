// Driving the page in headless Chromium (playwright-core), for the tests and for the
// README's screenshot: the site served on 127.0.0.1, Debian's chromium found on PATH
// (or ACREWISE_CHROMIUM), and answers typed key by key as a person types them.
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

function findChromium() {
  if (process.env.ACREWISE_CHROMIUM) return process.env.ACREWISE_CHROMIUM;
  for (const directory of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(directory, 'chromium');
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {
      // not in this directory
    }
  }
  return null;
}

// Headless, and quiet: no first-run work, no background connections (the machine may
// have no network at all). playwright-core makes a fresh profile of its own, and hides
// the scroll bars unless `scrollBars`.
function launch(executablePath, {scrollBars = false} = {}) {
  const {chromium} = require(path.join(__dirname, '..', 'node_modules', 'playwright-core'));
  return chromium.launch({
    executablePath,
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    ignoreDefaultArgs: scrollBars ? ['--hide-scrollbars'] : [],
  });
}

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.txt': 'text/plain; charset=utf-8',
};

// The files of `site` on 127.0.0.1 at a free port; resolves with the server's origin
// and a close function.
function serve(site) {
  const root = path.resolve(site);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    origin: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((done) => server.close(done)),
  })));
}

// Waits until the program waits for the line after the first `count` lines, and the
// what-if panel, which follows the run once a read has returned, has followed it.
function waitForRead(page, count) {
  return page.waitForFunction((count) => {
    const terminal = document.getElementById('terminal');
    return terminal.dataset.state === 'reading' && terminal.dataset.linesRead === String(count) &&
           document.getElementById('whatif').dataset.state !== 'pending';
  }, count, {timeout: 20000});
}

function waitForEnd(page, timeout = 20000) {
  return page.waitForFunction(() => document.getElementById('terminal').dataset.state === 'ended' &&
                                    document.getElementById('whatif').dataset.state !== 'pending',
                              null, {timeout});
}

// Types each line key by key when the program asks for it, then Enter; a DEL in a line
// is the Backspace key. `from` lines have been read already.
async function typeLines(page, lines, from = 0) {
  for (const [index, line] of lines.entries()) {
    await waitForRead(page, from + index);
    for (const key of line) {
      if (key === '\x7f') {
        await page.keyboard.press('Backspace');
      } else {
        await page.keyboard.type(key);
      }
    }
    await page.keyboard.press('Enter');
  }
}

// The lines of an answer file, without their line feeds.
function answerLines(file) {
  const text = fs.readFileSync(file, 'latin1');
  const lines = text.split('\n');
  if (text.endsWith('\n')) lines.pop();
  return lines;
}

module.exports = {findChromium, launch, serve, waitForRead, waitForEnd, typeLines, answerLines};
