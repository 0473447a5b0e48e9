// The page in headless Chromium, driven by playwright-core, served from a local server:
//
//   node browser_test.js SITE SOURCE_DIR ACREWISE
//
// SITE is build-web/site, ACREWISE the native program, against which the page is held:
// the screen of the worked example typed key by key against what a terminal shows for
// the same keys typed into `acrewise`, and the exit status. Every request the page makes
// must be for one of its own files. Exits with 77 (skipped) where chromium is not
// installed, except under CI.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [site, source, acrewise] = process.argv.slice(2);
const transcripts = path.join(source, 'tests', 'transcripts');
const driver = require(path.join(source, 'web', 'page_driver.js'));
const {waitForEnd, typeLines, answerLines} = driver;

if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`${site}/index.html is missing: run make web`);
  process.exit(1);
}
const chromiumPath = driver.findChromium();
if (chromiumPath === null) {
  if (process.env.CI === 'true') {
    console.error('chromium is not on PATH, and CI needs it');
    process.exit(1);
  }
  console.log('chromium not found: the browser tests are skipped');
  process.exit(77);
}

let browser;
let server;
const requests = [];  // every request of every page

before(async () => {
  server = await driver.serve(site);
  browser = await driver.launch(chromiumPath);
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function openPage(t) {
  const context = await browser.newContext({viewport: {width: 1400, height: 950}});
  const page = await context.newPage();
  page.on('request', (request) => requests.push(request.url()));
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(message.text());
  });
  t.after(async () => {
    await context.close();
    assert.deepEqual(problems, [], 'errors on the page');
  });
  await page.goto(`${server.origin}/index.html`);
  return page;
}

// The terminal's text: every line of the scrollback and the screen, without the blanks
// at their ends and without the empty lines below the last text.
function withoutTrailingEmptyLines(lines) {
  const result = lines.map((line) => line.trimEnd());
  while (result.length > 0 && result[result.length - 1] === '') result.pop();
  return result;
}

async function terminalLines(page) {
  return withoutTrailingEmptyLines(await page.evaluate(() => new Promise((resolve) => {
    // xterm.js parses what was written later: an empty write's callback comes after it.
    acrewisePage.terminal.write('', () => {
      const buffer = acrewisePage.terminal.buffer.active;
      const lines = [];
      for (let i = 0; i < buffer.length; ++i) lines.push(buffer.getLine(i).translateToString(true));
      resolve(lines);
    });
  })));
}

// `bytes` as a terminal of the page's size shows them (xterm.js, as the page's terminal).
async function renderedLines(page, bytes) {
  return withoutTrailingEmptyLines(await page.evaluate((data) => new Promise((resolve) => {
    const element = document.createElement('div');
    document.body.appendChild(element);
    const terminal = new Terminal({cols: 80, rows: 24, scrollback: 10000});
    terminal.open(element);
    terminal.write(Uint8Array.from(atob(data), (c) => c.charCodeAt(0)), () => {
      const buffer = terminal.buffer.active;
      const lines = [];
      for (let i = 0; i < buffer.length; ++i) lines.push(buffer.getLine(i).translateToString(true));
      terminal.dispose();
      element.remove();
      resolve(lines);
    });
  }), Buffer.from(bytes).toString('base64')));
}

// What the screen shows of the terminal's text: the rows of the DOM renderer.
async function shownRows(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#terminal .xterm-rows > div'),
                                        (row) => row.textContent.replace(/\u00a0/g, ' ').trimEnd()));
}

// What a terminal shows when the lines are typed into the native program, each when it
// asks for it.
async function terminalScreen(t, page, keys) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'acrewise-page-'));
  t.after(() => fs.rmSync(work, {recursive: true, force: true}));
  fs.writeFileSync(path.join(work, 'keys'), keys.map((line) => line + '\n').join(''), 'latin1');
  const stream = execFileSync('python3', [path.join(__dirname, 'terminal_stream.py'), acrewise,
                                          path.join(work, 'keys')],
                              {stdio: ['ignore', 'pipe', 'pipe'], maxBuffer: 1 << 26});
  return renderedLines(page, stream);
}

const exitStatus = (page) => page.evaluate(() => document.getElementById('terminal').dataset.exitStatus);
const transcriptStatus = (name) => fs.readFileSync(path.join(transcripts, `${name}.status`), 'utf8').trim();

test('the worked example typed key by key shows what a terminal shows', async (t) => {
  const page = await openPage(t);
  // The answers of the worked example, two of them mistyped and put right.
  const answers = answerLines(path.join(transcripts, 'example_worked.in'));
  const keys = answers.map((answer) => answer === '160' ? '1600\x7f' : answer)
                   .map((answer) => answer === '12' ? '1x\x7f2' : answer);
  assert.notDeepEqual(keys, answers);
  await typeLines(page, keys);
  await waitForEnd(page);

  const shown = await terminalLines(page);
  assert.deepEqual(shown, await terminalScreen(t, page, keys));
  assert.ok(shown.includes('Maximum cash rent bid/acre                                 $     86.24'));
  // The screen at the end, as the DOM renderer shows it (once it has drawn it): the
  // last rows of the text.
  await page.waitForFunction(() => document.querySelector('#terminal .xterm-rows').textContent
                                        .includes('End of ACREWISE'));
  const rows = withoutTrailingEmptyLines(await shownRows(page));
  assert.deepEqual(rows, shown.slice(-rows.length));
  assert.equal(rows[rows.length - 1], 'End of ACREWISE');
  assert.equal(await exitStatus(page), transcriptStatus('example_worked'));
});

test('an answer file loaded or dropped on the page is replayed as if typed', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  const loaded = path.join(transcripts, 'example_four_crops.in');
  await page.setInputFiles('#load-answers', loaded);
  await waitForEnd(page);
  assert.deepEqual(await terminalLines(page), await terminalScreen(t, page, answerLines(loaded)));
  assert.equal(await exitStatus(page), transcriptStatus('example_four_crops'));

  // Dropped: a run that ends at a pause, with its exit status.
  const dropped = path.join(transcripts, 'listing_eof_pause.in');
  await page.evaluate(({name, content}) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(content), (c) => c.charCodeAt(0))], name));
    document.body.dispatchEvent(new DragEvent('dragover', {bubbles: true, cancelable: true, dataTransfer: transfer}));
    document.body.dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true, dataTransfer: transfer}));
  }, {name: 'listing_eof_pause.in', content: fs.readFileSync(dropped).toString('base64')});
  await waitForEnd(page);
  assert.deepEqual(await terminalLines(page), await terminalScreen(t, page, answerLines(dropped)));
  assert.equal(await exitStatus(page), transcriptStatus('listing_eof_pause'));
});

test('the page asks for nothing but its own files', () => {
  const own = new Set(fs.readdirSync(site));
  const foreign = requests.filter((url) => {
    if (url.startsWith('data:')) return false;
    const address = new URL(url);
    return address.origin !== server.origin || !own.has(address.pathname.slice(1));
  });
  assert.ok(requests.length > 0);
  assert.deepEqual(foreign, []);
});
