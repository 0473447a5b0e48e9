// The page in headless Chromium, driven by playwright-core, served from a local server:
//
//   node browser_test.js SITE SOURCE_DIR ACREWISE ACREWISE_WHATIF
//
// SITE is build-web/site; the native programs are what the page is held to: the screen
// of the worked example typed key by key against what a terminal shows for the same
// keys typed into `acrewise`, and the exit status; the what-if panel's figures and its
// downloads against `acrewise-whatif` on the same answer file. Every request the page
// makes must be for one of its own files. Exits with 77 (skipped) where chromium is not
// installed, except under CI.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [site, source, acrewise, whatif] = process.argv.slice(2);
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

// What `acrewise --record` keeps of a run on `input` (bytes).
function recordedBy(t, input) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'acrewise-record-'));
  t.after(() => fs.rmSync(work, {recursive: true, force: true}));
  const recording = path.join(work, 'recording');
  spawnSync(acrewise, ['--record', recording], {input, stdio: ['pipe', 'ignore', 'ignore']});
  return fs.readFileSync(recording);
}

async function downloaded(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return {name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path())};
}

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

  // The answers as typed, Backspace done: the answer file itself, as --record keeps it.
  const answersFile = fs.readFileSync(path.join(transcripts, 'example_worked.in'));
  const recorded = await downloaded(page, '#download-answers');
  assert.equal(recorded.name, 'acrewise-answers.txt');
  assert.deepEqual(recorded.bytes, recordedBy(t, answersFile));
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

// acrewise-whatif's output for an answer file of the transcripts, named as the page
// names a loaded file: by its base name.
function whatifOutput(name, options) {
  return execFileSync(whatif, [...options, name], {cwd: transcripts, maxBuffer: 1 << 26});
}

// The panel's grid as shown: the change labels and the cells' texts.
const shownGrid = (page) => page.evaluate(() => {
  const table = document.getElementById('whatif-grid');
  const texts = (cells) => Array.from(cells, (cell) => cell.textContent);
  return {
    yields: texts(table.tHead.rows[0].cells).slice(1),
    rows: Array.from(table.tBodies[0].rows, (row) => texts(row.cells)),
  };
});

// A change as the panel labels it, from acrewise-whatif's exact value.
const changeLabel = (value) => (value > 0 ? `+${value}` : `${value}`);

test('the answers of a loaded file download as acrewise --record keeps them', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  // The worked example with the edges a recording keeps: CR LF line ends, a CR before
  // one, a line longer than a line can be (cut where the program cuts it), and no line
  // feed at the end.
  const lines = answerLines(path.join(transcripts, 'example_worked.in'));
  lines.splice(1, 0, 'x'.repeat(300), '7\r');
  const input = Buffer.from(lines.join('\r\n'), 'latin1');
  await page.setInputFiles('#load-answers', {name: 'edges.txt', mimeType: 'text/plain', buffer: input});
  await waitForEnd(page);
  const recorded = (await downloaded(page, '#download-answers')).bytes;
  const expected = recordedBy(t, input);
  assert.deepEqual(recorded, expected);
  assert.notDeepEqual(recorded, input);  // the long line is kept as the program took it
  assert.ok(expected.includes(Buffer.from('7\r\r\n')));
});

test('the what-if panel shows the figures of acrewise-whatif and downloads its outputs', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  assert.equal(await page.isHidden('#whatif-figures'), true, 'no figures before a computation');
  const name = 'example_worked.in';
  await page.setInputFiles('#load-answers', path.join(transcripts, name));
  await waitForEnd(page);

  // The defaults: -30 to +30 percent in steps of 10, for prices and for yields. Each
  // cell is the command's exact figure to two decimals.
  const json = JSON.parse(whatifOutput(name, ['--format', 'json']))[0];
  const grid = await shownGrid(page);
  const yields = [...new Set(json.grid.map((cell) => cell.yield_change))];
  const prices = [...new Set(json.grid.map((cell) => cell.price_change))];
  assert.deepEqual(prices, [-30, -20, -10, 0, 10, 20, 30]);
  assert.deepEqual(grid.yields, yields.map(changeLabel));
  assert.deepEqual(grid.rows, prices.map((price) => [changeLabel(price), ...yields.map((y) =>
      json.grid.find((cell) => cell.price_change === price && cell.yield_change === y)
          .max_rent_bid_per_acre.toFixed(2))]));
  // The base case is the report's own figure.
  assert.equal(grid.rows[3][4], '86.24');
  assert.match(await page.textContent('#whatif-findings'), /Bid per acre at the last computation\s*86\.24/);

  // Other changes, an asking rent above the bid and a cushion: the findings, the chart's
  // lines, and the downloads byte for byte as the command writes them.
  const options = ['--prices=-20,0,2.5', '--yields=-10:10:10', '--asking-rent=95', '--cushion=10'];
  await page.fill('#whatif-prices', '-20,0,2.5');
  await page.fill('#whatif-yields', '-10:10:10');
  await page.fill('#whatif-asking-rent', '95');
  await page.fill('#whatif-cushion', '10');
  const asked = JSON.parse(whatifOutput(name, [...options, '--format', 'json']))[0];
  assert.deepEqual((await shownGrid(page)).yields, ['-10', '0', '+10']);
  const findings = await page.textContent('#whatif-findings');
  for (const figure of [asked.asking_rent.margin_per_acre.toFixed(2), `+${asked.asking_rent.price_change.toFixed(1)}%`,
                        `+${asked.asking_rent.yield_change.toFixed(1)}%`, asked.cushion.max_rent_bid.toFixed(2),
                        asked.cushion.max_rent_bid_per_acre.toFixed(2)]) {
    assert.ok(findings.includes(figure), `${figure} in ${findings}`);
  }
  assert.ok(asked.asking_rent.margin_per_acre < 0 && findings.includes('-8.76'), findings);
  assert.equal(await page.locator('#whatif .chart polyline').count(), 3);
  assert.equal(await page.locator('#whatif .chart .break-even').count(), 0,
               'the break-even price change lies outside the prices drawn');

  const csv = await downloaded(page, '#download-csv');
  assert.equal(csv.name, 'acrewise-whatif.csv');
  assert.deepEqual(csv.bytes, whatifOutput(name, [...options, '--format', 'csv']));
  const saved = await downloaded(page, '#download-json');
  assert.equal(saved.name, 'acrewise-whatif.json');
  assert.deepEqual(saved.bytes, whatifOutput(name, [...options, '--format', 'json']));

  // A field that does not read: its message, no downloads, until it is put right.
  await page.fill('#whatif-prices', '-20,abc');
  assert.notEqual(await page.textContent('#whatif-prices-error'), '');
  assert.equal(await page.isDisabled('#download-csv'), true);
  await page.fill('#whatif-prices', '-20,0');
  assert.equal(await page.textContent('#whatif-prices-error'), '');
  assert.equal(await page.isDisabled('#download-csv'), false);
  assert.equal((await shownGrid(page)).rows.length, 2);
});

// acrewise-whatif --check's findings for an answer file, as the panel words them.
function checkFindings(name) {
  const lines = spawnSync(whatif, ['--check', name], {cwd: transcripts}).stdout.toString();
  return lines.split('\n').filter((line) => line !== '').map((line) => {
    const [, number, kind, message] = /^[^:]*:(\d+): ([a-z-]+): (.*)$/.exec(line);
    return `Line ${number}, ${kind}: ${message}`;
  });
}

const shownChecks = (page) => page.$$eval('#answer-check li', (items) => items.map((item) => item.textContent));

test('the panel shows the findings of acrewise-whatif --check as lines are answered', async (t) => {
  const page = await openPage(t);
  assert.equal(await page.isHidden('#answer-check-box'), true, 'nothing to show before an answer');
  // 1,000 acres typed with a comma: the total acres are 1, before any computation.
  await typeLines(page, ['N', '1,000']);
  await driver.waitForRead(page, 2);
  assert.deepEqual(await shownChecks(page), ["Line 2, ignored: '1,000' was read as 1; ',000' was ignored"]);

  // A whole file: the same findings as the command's, in its order.
  const name = 'change_back_vs_stop.in';
  await page.setInputFiles('#load-answers', path.join(transcripts, name));
  await waitForEnd(page);
  const expected = checkFindings(name);
  assert.ok(expected.length > 0);
  assert.deepEqual(await shownChecks(page), expected);
});

test('opened from its files, with no server, the page runs the same', async (t) => {
  const context = await browser.newContext();
  t.after(() => context.close());
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(new URL(`file://${path.resolve(site, 'index.html')}`).href);
  await driver.waitForRead(page, 0);
  const answers = path.join(transcripts, 'example_worked.in');
  await page.setInputFiles('#load-answers', answers);
  await waitForEnd(page);
  assert.deepEqual(await terminalLines(page), await terminalScreen(t, page, answerLines(answers)));
  assert.equal((await shownGrid(page)).rows[3][4], '86.24');
  assert.deepEqual(problems, []);
});

test('a browser without WebAssembly gets a message saying so', async (t) => {
  const context = await browser.newContext();
  t.after(() => context.close());
  const page = await context.newPage();
  await page.addInitScript(() => delete globalThis.WebAssembly);
  await page.goto(`${server.origin}/index.html`);
  await page.waitForFunction(() => document.getElementById('terminal').dataset.state === 'failed');
  assert.equal(await page.isVisible('#no-webassembly'), true);
  assert.match(await page.textContent('#no-webassembly'), /no WebAssembly/);
});

test('the page asks for nothing but its own files', () => {
  const own = new Set(fs.readdirSync(site));
  const foreign = requests.filter((url) => {
    if (url.startsWith('data:') || url.startsWith('blob:')) return false;
    const address = new URL(url);
    return address.origin !== server.origin || !own.has(address.pathname.slice(1));
  });
  assert.ok(requests.length > 0);
  assert.deepEqual(foreign, []);
});
