// Driving the page in headless Chromium (playwright-core), for the tests and for the
// README's screenshot: the site served on 127.0.0.1, Debian's chromium found on PATH
// (or ACREWISE_CHROMIUM), and answers typed key by key as a person types them.
'use strict';
const fs = require('node:fs');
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

// The files of `site` on 127.0.0.1 at a free port, as `make serve` serves them
// (site_server.js); resolves with the server's origin and a close function.
function serve(site, options = {}) {
  return require('./site_server.js').serve(site, options);
}

// Waits until the program waits for the line after the first `count` lines, and the
// what-if panel, which follows the run once a read has returned, has followed it.
function waitForRead(page, count, timeout = 20000) {
  return page.waitForFunction((count) => {
    const terminal = document.getElementById('terminal');
    return terminal.dataset.state === 'reading' && terminal.dataset.linesRead === String(count) &&
           document.getElementById('whatif').dataset.state !== 'pending';
  }, count, {timeout});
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
