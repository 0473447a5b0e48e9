// The page in headless Chromium, driven by playwright-core, served from a local server:
//
//   node browser_test.js SITE SOURCE_DIR ACREWISE ACREWISE_WHATIF PAGE_VIEW_NATIVE
//
// SITE is build-web/site; the native programs are what the page is held to: the screen
// of the worked example typed key by key against what a terminal shows for the same
// keys typed into `acrewise`, and the exit status; the what-if panel's figures and its
// downloads against `acrewise-whatif` on the same answer file; a tract file's figures
// against the panel's view made natively (PAGE_VIEW_NATIVE). Every request the page
// makes must be for one of its own files. Exits with 77 (skipped) where chromium is not
// installed, except under CI.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync, spawnSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const [site, source, acrewise, whatif, pageViewNative] = process.argv.slice(2);
const examples = path.join(source, 'examples');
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

// A phone's screen: 390 by 844 pixels, touch.
const phone = {width: 390, height: 844, touch: true};

async function openPage(t, {touch = false, ...viewport} = {width: 1400, height: 950}) {
  const context = await browser.newContext({viewport, isMobile: touch, hasTouch: touch});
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

// Once the what-if panel has made every update asked for (shown, or failed).
const settled = (page) => page.waitForFunction(() => document.getElementById('whatif').dataset.state !== 'pending');

// Types `value` into a what-if field, as page.fill does, and waits for the panel to follow.
// Money as a person reads it, the sign before the dollar sign: "-$1,234.50".
function dollars(value) {
  return `${value < 0 ? '-' : ''}$${Math.abs(value).toFixed(2).replace(/\B(?=(\d{3})+\.)/g, ',')}`;
}

async function fillField(page, selector, value) {
  await page.fill(selector, value);
  await settled(page);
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
  await replayed(page, loaded);
  assert.deepEqual(await terminalLines(page), await terminalScreen(t, page, answerLines(loaded)));
  assert.equal(await exitStatus(page), transcriptStatus('example_four_crops'));

  // Dropped: a run that ends at a pause, with its exit status.
  const dropped = path.join(transcripts, 'listing_eof_pause.in');
  const runs = Number(await page.getAttribute('#terminal', 'data-run'));
  await page.evaluate(({name, content}) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(content), (c) => c.charCodeAt(0))], name));
    document.body.dispatchEvent(new DragEvent('dragover', {bubbles: true, cancelable: true, dataTransfer: transfer}));
    document.body.dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true, dataTransfer: transfer}));
  }, {name: 'listing_eof_pause.in', content: fs.readFileSync(dropped).toString('base64')});
  await page.waitForFunction((runs) => Number(document.getElementById('terminal').dataset.run) > runs, runs);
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
  await replayed(page, {name: 'edges.txt', mimeType: 'text/plain', buffer: input});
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
  await replayed(page, path.join(transcripts, name));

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
  assert.match(await page.textContent('#whatif-findings'), /Bid per acre at the last computation\s*\$86\.24/);

  // Other changes, an asking rent above the bid and a cushion: the findings, the chart's
  // lines, and the downloads byte for byte as the command writes them.
  const options = ['--prices=-20,0,2.5', '--yields=-10:10:10', '--asking-rent=95', '--cushion=10'];
  await fillField(page, '#whatif-prices', '-20,0,2.5');
  await fillField(page, '#whatif-yields', '-10:10:10');
  await fillField(page, '#whatif-asking-rent', '95');
  await fillField(page, '#whatif-cushion', '10');
  const asked = JSON.parse(whatifOutput(name, [...options, '--format', 'json']))[0];
  assert.deepEqual((await shownGrid(page)).yields, ['-10', '0', '+10']);
  const findings = await page.textContent('#whatif-findings');
  for (const figure of [dollars(asked.asking_rent.margin_per_acre), `+${asked.asking_rent.price_change.toFixed(1)}%`,
                        `+${asked.asking_rent.yield_change.toFixed(1)}%`, dollars(asked.cushion.max_rent_bid),
                        dollars(asked.cushion.max_rent_bid_per_acre)]) {
    assert.ok(findings.includes(figure), `${figure} in ${findings}`);
  }
  // The cushion's bid as the text output writes money: 13,798.00 less 10% of 25,437.50.
  assert.ok(findings.includes('$11,254.25'), findings);
  assert.ok(asked.asking_rent.margin_per_acre < 0 && findings.includes('-$8.76'), findings);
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
  await fillField(page, '#whatif-prices', '-20,abc');
  assert.notEqual(await page.textContent('#whatif-prices-error'), '');
  assert.equal(await page.isDisabled('#download-csv'), true);
  await fillField(page, '#whatif-prices', '-20,0');
  assert.equal(await page.textContent('#whatif-prices-error'), '');
  assert.equal(await page.isDisabled('#download-csv'), false);
  assert.equal((await shownGrid(page)).rows.length, 2);

  // Both sides of the rent: the page's figures are the command's, given the same terms
  // as options, and so are its downloads.
  const terms = {flexible: 'share=30,min=60', crop_share: '40', land_value: '3000', return_rate: '3',
                 property_tax: '10', share_of_gross: '28'};
  const leaseOptions = ['--prices=-20,0', ...options.slice(1), '--flexible=share=30,min=60', '--crop-share=40',
                        '--land-value=3000', '--return-rate=3', '--property-tax=10', '--share-of-gross=28'];
  await fillTerms(page, terms);
  const command = JSON.parse(whatifOutput(name, [...leaseOptions, '--format', 'json']))[0].negotiation;
  const shown = (await pageView(page)).negotiation;
  const rent = (lease) => shown.methods.find((m) => m.lease === lease).rent.value;
  assert.deepEqual([shown.bid_per_acre.value, shown.floor_per_acre.value, shown.band_per_acre.value,
                    shown.gross_return_on_value_pct.value, shown.net_return_on_value_pct.value,
                    shown.revenue_per_acre.value, rent('fixed'), rent('flexible'), rent('share_of_gross'),
                    rent('crop_share')],
                   [command.bid_per_acre, command.floor_per_acre, command.band_per_acre,
                    command.gross_return_on_value_pct, command.net_return_on_value_pct, command.revenue_per_acre,
                    command.fixed_rent, command.flexible_rent, command.share_of_gross_rent, command.crop_share_rent]);
  assert.equal(shown.methods.find((m) => m.lease === 'flexible').binds, command.flexible_binds);
  assert.deepEqual(shown.break_even_by_rent[0].crops.map((crop) => [crop.crop, crop.price.value, crop.yield.value]),
                   command.break_even[0].crops.map((crop) => [crop.crop, crop.price, crop.yield]));
  assert.deepEqual((await downloaded(page, '#download-json')).bytes,
                   whatifOutput(name, [...leaseOptions, '--format', 'json']));
  assert.deepEqual((await downloaded(page, '#download-csv')).bytes,
                   whatifOutput(name, [...leaseOptions, '--format', 'csv']));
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
  const name = 'change_every_back.in';
  await replayed(page, path.join(transcripts, name));
  const expected = checkFindings(name);
  assert.ok(expected.length > 0);
  assert.deepEqual(await shownChecks(page), expected);
});

// The page as laid out now: what does not hold, a line each (none: all is well).
//  - The document does not scroll sideways.
//  - No text is cut off by a box around it, or by the window's edge, except the grid's
//    cells by the grid's own box, the terminal's text inside the terminal (each
//    scrolls), and the conversation's lines above and below its box, which scrolls up
//    and down (never sideways: a line wider than the box is a fault).
//  - No two texts (a text of the page, the SVG chart's labels, a field, the terminal as
//    a whole) overlap.
//  - Each cell of the grid, and each of its labels, scrolled into view, lies inside the
//    grid's box and the window, and is what shows at its centre, not under a label held
//    in view.
const layoutFaults = (page) => page.evaluate(() => {
  const faults = [];
  const root = document.documentElement;
  const terminal = document.getElementById('terminal');
  const gridBox = document.querySelector('#whatif .grid-box');
  const log = document.getElementById('conversation-log');
  const slack = 1;  // pixels: what rounding may put on a box's edge
  const name = (node) => {
    if (node.nodeType !== Node.TEXT_NODE && node.id) return `${node.localName}#${node.id}`;
    const element = node.nodeType === Node.TEXT_NODE ? node.parentElement : node;
    const id = element.closest('[id]');
    return `${JSON.stringify(node.textContent.trim().slice(0, 40))} (${element.localName}` +
           `${id ? ` in #${id.id}` : ''})`;
  };
  const inside = (inner, outer) => inner.left >= outer.left - slack && inner.right <= outer.right + slack &&
                                    inner.top >= outer.top - slack && inner.bottom <= outer.bottom + slack;
  const meet = (a, b) => {
    const left = Math.max(a.left, b.left);
    const right = Math.min(a.right, b.right);
    const top = Math.max(a.top, b.top);
    const bottom = Math.min(a.bottom, b.bottom);
    return {left, right, top, bottom, width: right - left, height: bottom - top};
  };
  // The boxes of the words (what is not blank) of text `node` on its line `box`.
  const wordBoxes = (node, box) => {
    const words = [];
    if (node.nodeType !== Node.TEXT_NODE) return [box];
    const range = document.createRange();
    for (const match of node.textContent.matchAll(/\S+/g)) {
      range.setStart(node, match.index);
      range.setEnd(node, match.index + match[0].length);
      for (const word of range.getClientRects()) {
        if (word.bottom > box.top && word.top < box.bottom) words.push(word);
      }
    }
    return words;
  };
  // The part of a box inside which its content shows: within its borders and scroll bars.
  const clientArea = (element) => {
    const box = element.getBoundingClientRect();
    const left = box.left + element.clientLeft;
    const top = box.top + element.clientTop;
    return {left, top, right: left + element.clientWidth, bottom: top + element.clientHeight};
  };

  if (root.scrollWidth > root.clientWidth) {
    faults.push(`the document scrolls sideways: ${root.scrollWidth} px in a window of ${root.clientWidth}`);
  }
  // The grid's labels held in view lie over the cells scrolled under them: the texts
  // are compared as the box shows them first, scrolled to neither side.
  window.scrollTo(0, 0);
  if (gridBox !== null) gridBox.scrollTo(0, 0);
  const page = {left: 0, top: -Infinity, right: root.clientWidth, bottom: Infinity};

  const texts = [];  // {node, box}: what shows of each text, line by line
  const add = (node, box) => {
    if (box.width <= 0 || box.height <= 0) return;
    let shown = box;
    for (let element = node.parentElement; element !== root; element = element.parentElement) {
      const style = getComputedStyle(element);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      if (element === gridBox) {
        shown = meet(shown, clientArea(element));
        if (shown.width <= 0 || shown.height <= 0) return;  // scrolled out of the box
      } else if (element === log) {
        // The blanks where a line wraps hang past the box's edge, unseen.
        const area = clientArea(element);
        if (wordBoxes(node, box).some((word) => word.left < area.left - slack || word.right > area.right + slack)) {
          faults.push(`${name(node)} runs off the side of the conversation`);
          return;
        }
        shown = meet(shown, area);
        if (shown.height <= 0) return;  // scrolled out of the box
      } else if (!inside(shown, clientArea(element))) {
        faults.push(`${name(node)} is cut off by its box (${element.localName}.${element.className})`);
        return;
      }
    }
    if (!inside(shown, page)) faults.push(`${name(node)} runs off the page`);
    texts.push({node, box: shown});
  };
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    const parent = node.parentElement;
    if (node.textContent.trim() === '' || terminal.contains(parent) || parent.closest('title, script')) continue;
    if (parent.closest('.visually-hidden')) continue;  // for a screen reader, not shown
    if (!parent.checkVisibility({checkOpacity: true, checkVisibilityCSS: true})) continue;
    if (parent.closest('svg')) {
      add(node, parent.getBoundingClientRect());
    } else {
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const box of range.getClientRects()) add(node, box);
    }
  }
  for (const element of [terminal, ...document.querySelectorAll('input:not([type=file])')]) {
    if (element.checkVisibility({checkOpacity: true})) add(element, element.getBoundingClientRect());
  }
  for (let i = 0; i < texts.length; ++i) {
    for (let j = i + 1; j < texts.length; ++j) {
      if (texts[i].node === texts[j].node) continue;
      const common = meet(texts[i].box, texts[j].box);
      if (common.width > slack && common.height > slack) {
        faults.push(`${name(texts[i].node)} overlaps ${name(texts[j].node)}`);
      }
    }
  }

  if (gridBox !== null) {
    for (const cell of gridBox.querySelectorAll('th, tr:not(.rows-out-of-sight) > td')) {
      cell.scrollIntoView({block: 'nearest', inline: 'nearest'});
      const box = cell.getBoundingClientRect();
      const window = {left: 0, top: 0, right: root.clientWidth, bottom: root.clientHeight};
      const centre = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
      if (!inside(box, clientArea(gridBox)) || !inside(box, window) || centre === null ||
          !cell.contains(centre)) {
        faults.push(`${name(cell)} of the grid cannot be scrolled into view` +
                    (centre !== null && !cell.contains(centre) ? `: ${name(centre)} covers it` : ''));
      }
    }
    gridBox.scrollTo(0, 0);
  }
  return faults;
});

// A wide screen, a laptop's, a small laptop's or a tablet's, and a phone's.
const pageWidths = [1440, 1280, 1024, 390];

test('at each width the page fits, its grid scrolls in its box, and no text covers another', async (t) => {
  for (const width of pageWidths) {
    await t.test(`${width} pixels wide`, async (t) => {
      const page = await openPage(t, {width, height: 900});
      await driver.waitForRead(page, 0);
      assert.deepEqual(await layoutFaults(page), [], 'before any answer');
      await replayed(page, path.join(transcripts, 'example_worked.in'));
      await fillField(page, '#whatif-asking-rent', '80');
      await fillField(page, '#whatif-cushion', '10');
      assert.deepEqual(await layoutFaults(page), [], 'the grid of 7 by 7');
      // 21 by 21, wider than the panel at every width.
      await fillField(page, '#whatif-prices', '-50:50:5');
      await fillField(page, '#whatif-yields', '-50:50:5');
      assert.equal(await page.locator('#whatif-grid td').count(), 21 * 21);
      const box = await page.$eval('#whatif .grid-box', (box) => [box.scrollWidth, box.clientWidth]);
      assert.ok(box[0] > box[1], `the grid scrolls in its box: ${box}`);
      assert.deepEqual(await layoutFaults(page), [], 'the grid of 21 by 21');
      // A field's message, and the figures left stale beside it.
      await fillField(page, '#whatif-yields', '-50:50:abc');
      assert.notEqual(await page.textContent('#whatif-yields-error'), '');
      assert.deepEqual(await layoutFaults(page), [], 'a field that does not read');
      // The answer check's findings, long lines quoted in them.
      await fillField(page, '#whatif-yields', '-30:30:10');
      await replayed(page, path.join(transcripts, 'refused_lines.in'));
      assert.ok(await page.locator('#answer-check li').count() > 10);
      assert.deepEqual(await layoutFaults(page), [], 'the answer check');
      // A tract file with every lease, the owner's floor and the risk.
      await fillTerms(page, allTerms);
      await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
      assert.equal(await page.locator('#whatif-risk-leases').count(), 1);
      assert.deepEqual(await layoutFaults(page), [], 'a tract with its negotiation and its risk');
    });
  }
});

test('a grid of 1,000 rows on a phone has the rows in sight in the page, each in reach', async (t) => {
  const page = await openPage(t, {width: 390, height: 800});
  await driver.waitForRead(page, 0);
  await replayed(page, path.join(transcripts, 'example_worked.in'));
  await fillField(page, '#whatif-prices', '-99:900:1');
  await fillField(page, '#whatif-yields', '-50:50:5');
  assert.ok(await page.locator('#whatif-grid tbody tr').count() < 200);
  assert.deepEqual(await layoutFaults(page), []);
  // Scrolled to its end: the last rows in the page, and in reach.
  await page.$eval('#whatif .grid-box', (box) => { box.scrollTop = box.scrollHeight; });
  await page.waitForFunction(() => document.querySelector('#whatif-grid tbody tr:last-child th')
                                        ?.textContent === '+900');
  assert.deepEqual(await layoutFaults(page), []);
  await page.setViewportSize({width: 1024, height: 800});
  assert.deepEqual(await layoutFaults(page), [], 'made wider');
});

test('a page made narrow after it was laid out fits still', async (t) => {
  const page = await openPage(t, {width: 1440, height: 900});
  await driver.waitForRead(page, 0);
  await replayed(page, path.join(transcripts, 'example_worked.in'));
  await fillField(page, '#whatif-prices', '-50:50:5');
  await fillField(page, '#whatif-yields', '-50:50:5');
  for (const width of [1280, 390, 1024]) {
    await page.setViewportSize({width, height: 900});
    assert.deepEqual(await layoutFaults(page), [], `${width} pixels wide`);
  }
});

// Counts the panel's requests to its engine, and those made while the program's read
// was being answered; `broken`, each fails as a trap or a lack of memory in the
// panel's module would.
const watchPanel = (page) => page.evaluate(() => {
  const module = acrewisePage.panel.module;
  const read = module.acrewiseRead;
  const engine = acrewisePage.panel.engine;
  const ask = engine.ask;
  const watch = {calls: 0, insideRead: 0, reading: false, broken: false};
  globalThis.panelWatch = watch;
  module.acrewiseRead = (size) => {
    watch.reading = true;
    try {
      return read(size);
    } finally {
      watch.reading = false;
    }
  };
  engine.ask = (request) => {
    ++watch.calls;
    if (watch.reading) ++watch.insideRead;
    if (watch.broken) return Promise.reject(new Error('the figures ran out of memory'));
    return ask(request);
  };
});
const panelWatch = (page) => page.evaluate(() => ({...globalThis.panelWatch}));

test('the panel follows the run once each read has returned, and its failures never stop the run',
     async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  await watchPanel(page);
  const answers = answerLines(path.join(transcripts, 'example_worked.in'));
  const half = Math.floor(answers.length / 2);
  await typeLines(page, answers.slice(0, half));
  await driver.waitForRead(page, half);
  let watched = await panelWatch(page);
  assert.ok(watched.calls >= half, `the panel followed ${half} answers with ${watched.calls} updates`);
  assert.equal(watched.insideRead, 0, 'updates made inside a read');

  // The panel's work fails from here on: the run goes on to its report and its end.
  await page.evaluate(() => { globalThis.panelWatch.broken = true; });
  await typeLines(page, answers.slice(half), half);
  await waitForEnd(page);
  assert.equal(await exitStatus(page), transcriptStatus('example_worked'));
  assert.ok((await terminalLines(page)).includes(
      'Maximum cash rent bid/acre                                 $     86.24'));
  assert.equal(await page.getAttribute('#whatif', 'data-state'), 'failed');
  assert.match(await page.textContent('#whatif-failure'),
               /could not be made: the figures ran out of memory\. The dialogue's run goes on\./);
  assert.equal(await page.isVisible('#whatif-failure'), true);
  assert.equal(await page.isHidden('#whatif-figures'), true, 'no figures half drawn');
  assert.equal(await page.isDisabled('#download-csv'), true);
  watched = await panelWatch(page);
  assert.equal(watched.insideRead, 0, 'updates made inside a read');

  // Put right, the next update shows the figures and the failure goes.
  await page.evaluate(() => { globalThis.panelWatch.broken = false; });
  await fillField(page, '#whatif-cushion', '10');
  assert.equal(await page.getAttribute('#whatif', 'data-state'), 'shown');
  assert.equal(await page.isHidden('#whatif-failure'), true);
  assert.equal((await shownGrid(page)).rows[3][4], '86.24');
});

test('the largest grid allowed, 1,000 price changes by 200 yield changes, shows every row as it is scrolled to', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  const name = 'example_worked.in';
  const prices = '-99:900:1';
  const yields = '-99:900:5';
  await fillField(page, '#whatif-prices', prices);
  await fillField(page, '#whatif-yields', yields);
  await replayed(page, path.join(transcripts, name), 60000);
  assert.equal(await exitStatus(page), transcriptStatus('example_worked'));
  assert.equal(await page.getAttribute('#whatif', 'data-state'), 'shown',
               await page.textContent('#whatif-failure'));

  const json = JSON.parse(whatifOutput(name, [`--prices=${prices}`, `--yields=${yields}`, '--format', 'json']))[0];
  assert.equal(json.grid.length, 1000 * 200);
  // To the cent, as the report shows them, the thousands set apart (the dollar sign is
  // the grid's heading's): a zero reached from below has no sign.
  const cents = (value) => value.toFixed(2).replace(/^-(0\.00)$/, '$1').replace(/\B(?=(\d{3})+\.)/g, ',');
  const bids = new Map(json.grid.map((cell) => [`${cell.price_change} ${cell.yield_change}`,
                                                cents(cell.max_rent_bid_per_acre)]));
  const changes = (from, to, step) => Array.from({length: (to - from) / step + 1}, (_, i) => from + i * step);
  const yieldChanges = changes(-99, 896, 5);
  assert.deepEqual(await page.$$eval('#whatif-grid thead th', (cells) => cells.map((cell) => cell.textContent)),
                   ['price\u00a0/ yield', ...yieldChanges.map(changeLabel)]);
  assert.equal(await page.locator('#whatif .chart polyline').count(), 200);

  // The box scrolled down and across by `fraction` of the way: the rows in the page
  // (a few, not a thousand), and those in sight, each with its label and its bids.
  const scrolled = (fraction) => page.evaluate(async (fraction) => {
    const box = document.querySelector('#whatif .grid-box');
    box.scrollTop = fraction * (box.scrollHeight - box.clientHeight);
    box.scrollLeft = fraction * (box.scrollWidth - box.clientWidth);
    await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const area = box.getBoundingClientRect();
    const rows = Array.from(box.querySelectorAll('tbody tr:not(.rows-out-of-sight)'));
    const inSight = rows.filter((row) => {
      const edges = row.getBoundingClientRect();
      return edges.bottom > area.top && edges.top < area.bottom;
    });
    return {rows: rows.length,
            inSight: inSight.map((row) => Array.from(row.cells, (cell) => cell.textContent))};
  }, fraction);
  for (const fraction of [0, 0.37, 1]) {
    const {rows, inSight} = await scrolled(fraction);
    assert.ok(rows < 200, `${rows} rows in the page`);
    assert.ok(inSight.length >= 10, `${inSight.length} rows in sight`);
    const first = Number(inSight[0][0]);
    const expected = inSight.map((_, i) => [changeLabel(first + i),
                                            ...yieldChanges.map((change) => bids.get(`${first + i} ${change}`))]);
    assert.deepEqual(inSight, expected, `scrolled ${fraction} of the way`);
    if (fraction === 0) assert.equal(first, -99);
    if (fraction === 1) assert.equal(first + inSight.length - 1, 900);
  }
});

test('red is a bid below the asking rent and nothing else, and the legend says so', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  const name = 'example_worked.in';
  await replayed(page, path.join(transcripts, name));
  // Price falls deep enough for bids below zero.
  const prices = '-90,-60,0';
  const yields = '-50,0,20';
  await fillField(page, '#whatif-prices', prices);
  await fillField(page, '#whatif-yields', yields);
  const red = 'rgb(179, 38, 30)';
  // Each cell: its text, whether it shows in red, and the legend.
  const cells = () => page.evaluate(() => Array.from(document.querySelectorAll('#whatif-grid td'),
      (cell) => ({text: cell.textContent, colour: getComputedStyle(cell).color,
                  hatched: getComputedStyle(cell).backgroundImage.startsWith('repeating-linear-gradient')})));
  const legend = () => page.$$eval('#whatif .colour-legend', (items) => items.map((item) => ({
    text: item.textContent, colour: getComputedStyle(item.querySelector('.sample')).color})));
  const command = (options) => JSON.parse(whatifOutput(name, [`--prices=${prices}`, `--yields=${yields}`,
                                                              ...options, '--format', 'json']))[0];

  // No asking rent: nothing is red, and a negative bid has its minus sign.
  let json = command([]);
  const bids = json.grid.map((cell) => cell.max_rent_bid_per_acre);
  assert.ok(bids.some((bid) => bid < 0) && bids.some((bid) => bid > 0), `${bids}`);
  let shown = await cells();
  assert.deepEqual(shown.map((cell) => cell.text), bids.map((bid) => bid.toFixed(2)));
  assert.ok(shown.some((cell) => cell.text.startsWith('-')));
  assert.deepEqual(new Set(shown.map((cell) => cell.colour)).size, 1, 'no cell marked by its colour');
  assert.deepEqual(shown.filter((cell) => cell.colour === red), []);
  assert.deepEqual(shown.filter((cell) => cell.hatched), []);
  assert.deepEqual(await legend(), []);

  // An asking rent between the bids: red where the command's bid is below it, and only
  // there (at the base bid's own figure to the cent, its exact value decides); the legend
  // in the same red.
  for (const [rent, words] of [['60', '$60.00'], ['86.24', '$86.24']]) {
    await fillField(page, '#whatif-asking-rent', rent);
    json = command([`--asking-rent=${rent}`]);
    shown = await cells();
    assert.deepEqual(shown.map((cell) => cell.colour === red),
                     json.grid.map((cell) => cell.max_rent_bid_per_acre < Number(rent)), `asking ${rent}`);
    // Hatched as well, for the eye that does not tell red apart.
    assert.deepEqual(shown.map((cell) => cell.hatched), shown.map((cell) => cell.colour === red));
    assert.deepEqual(await legend(), [{text: `In red: below the asking rent of ${words} per acre.`,
                                       colour: red}]);
  }
  // A margin below zero is a bid below the asking rent too.
  await fillField(page, '#whatif-asking-rent', '95');
  const margin = await page.$eval('#whatif-findings dd:nth-of-type(2)',
                                  (item) => ({text: item.textContent, colour: getComputedStyle(item).color}));
  assert.deepEqual(margin, {text: '-$8.76', colour: red});
  const bid = await page.$eval('#whatif-findings dd', (item) => getComputedStyle(item).color);
  assert.notEqual(bid, red);

  // Nothing else on the page is in that red: not the message of a field.
  await fillField(page, '#whatif-yields', 'abc');
  const others = await page.evaluate((red) => Array.from(document.querySelectorAll('body *'))
      .filter((element) => !element.closest('#whatif-figures') && element.checkVisibility() &&
                           [getComputedStyle(element).color, getComputedStyle(element).borderTopColor]
                               .includes(red))
      .map((element) => element.outerHTML.slice(0, 80)), red);
  assert.deepEqual(others, []);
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
  await replayed(page, answers);
  assert.deepEqual(await terminalLines(page), await terminalScreen(t, page, answerLines(answers)));
  assert.equal((await shownGrid(page)).rows[3][4], '86.24');
  assert.deepEqual(problems, []);
});

// Tract files, both sides of the rent and the risk.

// The terms of one lease of each kind, the landowner's figures and the risk, as typed
// into the panel's fields.
const allTerms = {
  asking_rent: '250', flexible: 'base=200,trigger=700,bonus=30,max=300', crop_share: '50,50',
  share_of_gross: '30', land_value: '11549', return_rate: '2.35', property_tax: '30', owner_costs: '',
  risk: 'price_sd=20,yield_sd=12,correlation=-0.3,seed=7',
};
const fieldId = (name) => `#whatif-${name.replace(/_/g, '-')}`;

async function fillTerms(page, terms) {
  for (const [name, value] of Object.entries(terms)) await page.fill(fieldId(name), value);
  await page.waitForFunction(() => document.getElementById('whatif').dataset.state === 'shown');
}

// The panel's view for the fields as they are, as the page's module makes it.
const pageView = (page) => page.evaluate(async () => JSON.parse(await acrewisePage.panel.ask(0)));

// The same view made natively from the same sources, for FILE in `directory`.
function nativeView(directory, file, terms) {
  const fields = {prices: '-30:30:10', yields: '-30:30:10', cushion: '', ...terms};
  return JSON.parse(execFileSync(pageViewNative, [file, JSON.stringify(fields)], {cwd: directory}));
}

async function loadTract(page, file, how) {
  const name = path.basename(file);
  const shown = Number(await page.getAttribute('#whatif', 'data-views'));
  if (how === 'button') {
    await page.setInputFiles('#load-answers', file);
  } else {
    await page.evaluate(({name, content}) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([Uint8Array.from(atob(content), (c) => c.charCodeAt(0))], name));
      document.body.dispatchEvent(new DragEvent('dragover', {bubbles: true, cancelable: true, dataTransfer: transfer}));
      document.body.dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true, dataTransfer: transfer}));
    }, {name, content: fs.readFileSync(file).toString('base64')});
  }
  await page.waitForFunction(({name, shown}) => {
    const panel = document.getElementById('whatif');
    return document.getElementById('whatif-source').textContent.includes(name) && panel.dataset.state === 'shown' &&
           Number(panel.dataset.views) > shown;
  }, {name, shown});
}

const tableTexts = (page, id) => page.evaluate((id) => Array.from(document.getElementById(id).rows,
    (row) => Array.from(row.cells, (cell) => cell.textContent)), id);

test('a tract file loaded by the button or dropped shows its names and the native figures', async (t) => {
  for (const how of ['button', 'drop']) {
    await t.test(how, async (t) => {
      const page = await openPage(t);
      await driver.waitForRead(page, 0);
      await fillTerms(page, allTerms);
      await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), how);
      // The terminal's run is not involved: it still waits for its first answer.
      assert.equal(await page.$eval('#terminal', (e) => e.dataset.linesRead), '0');
      assert.match(await page.textContent('#whatif-source'), /tract file illinois_corn_soy\.toml/);
      assert.deepEqual(await page.$$eval('#whatif-tract dd', (cells) => cells.map((c) => c.textContent)),
                       ['Illinois corn and soybeans', 'Prairie Creek Farms', 'M. Whitfield Trust',
                        'McLean County, Illinois']);
      // The chart is titled with the tract's name, as the command's chart of it is.
      assert.match(await page.textContent('#whatif svg'), /Illinois corn and soybeans/);
      const view = await pageView(page);
      const native = nativeView(examples, 'illinois_corn_soy.toml', allTerms);
      // The same code natively and in the page: the same figures to the last bit, the
      // risk's draws included.
      assert.deepEqual(view.negotiation, native.negotiation);
      assert.deepEqual(view.risk, native.risk);
      assert.deepEqual(view.grid, native.grid);
      // Worked by hand: the bid of the example, the floor 11549 x 2.35% + 30, the
      // flexible rent 200 + 30% of (825.25 - 700), the crop share's
      // (50% of 264,080 - 50% of 163,200) / 320.
      assert.equal(view.bid_per_acre.text, '$215.98');
      const n = view.negotiation;
      assert.equal(n.revenue_per_acre.text, '$825.25');
      assert.equal(n.floor_per_acre.text, '$301.40');
      assert.equal(n.band_per_acre.text, '-$85.42');
      assert.equal(n.floor_above_bid, true);
      assert.match(await page.textContent('#whatif-negotiation'), /no rent satisfies both/);
      assert.deepEqual((await tableTexts(page, 'whatif-rent-methods')).slice(1), [
        ['Fixed cash rent', '$250.00', '-$34.02', 'no'],
        ['Flexible lease (the bonus sets it)', '$237.58', '-$21.59', 'no'],
        ['Share of gross', '$247.58', '-$31.59', 'no'],
        ['Crop share, cash equivalent', '$157.63', '$58.36', 'no'],
      ]);
      assert.deepEqual(view.risk.terms, {price_sd: 20, yield_sd: 12, correlation: -0.3, draws: 10000, seed: 7,
                                         price_correlation: 1, yield_correlation: 1,
                                         crops: [{crop: 'CORN', price_sd: 20, yield_sd: 12},
                                                 {crop: 'SOYBEANS', price_sd: 20, yield_sd: 12}]});
      const shownRisk = await tableTexts(page, 'whatif-risk-leases');
      assert.deepEqual(shownRisk[0], ['', 'Fixed cash rent', 'Flexible lease', 'Share of gross',
                                      'Crop share, cash equivalent']);
      assert.deepEqual(shownRisk[1].slice(1), view.risk.leases.map((l) => l.probability_short.text));
      // A fixed rent does not move: its owner's sd is 0 and its p5 the rent.
      assert.deepEqual([shownRisk[7][1], shownRisk[8][1]], ['0.00', '250.00']);
    });
  }
});

test('the same seed gives the same risk figures in the page as natively and as acrewise-whatif --risk', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  await loadTract(page, path.join(examples, 'north_dakota_three_crops.toml'), 'button');
  for (const seed of ['1', '2']) {
    const terms = {flexible: 'share=30,min=60,payments', risk: `price_sd=25,yield_sd=15,draws=20000,seed=${seed}`};
    await fillTerms(page, terms);
    const view = await pageView(page);
    assert.deepEqual(view.risk, nativeView(examples, 'north_dakota_three_crops.toml', terms).risk);
  }
  await fillTerms(page, {risk: 'price_sd=25,yield_sd=15,draws=20000,seed=1'});
  const first = (await pageView(page)).risk;
  await fillTerms(page, {risk: 'price_sd=25,yield_sd=15,draws=20000,seed=2'});
  assert.notDeepEqual((await pageView(page)).risk.bid, first.bid);

  // And as acrewise-whatif --risk gives them for the same answers and terms.
  const name = 'example_worked.in';
  await replayed(page, path.join(transcripts, name));
  const terms = {asking_rent: '80', flexible: 'share=30,min=60', crop_share: '40', share_of_gross: '28',
                 risk: 'price_sd=20,yield_sd=12,correlation=-0.3,draws=50000,seed=7'};
  await fillTerms(page, terms);
  const command = JSON.parse(whatifOutput(name, ['--format', 'json', '--asking-rent=80', '--flexible=share=30,min=60',
                                                 '--crop-share=40', '--share-of-gross=28',
                                                 `--risk=${terms.risk}`]))[0].risk;
  const shown = (await pageView(page)).risk;
  const values = (figures) => Object.fromEntries(Object.entries(figures).map(([key, figure]) =>
      [key, typeof figure === 'object' && figure !== null && 'value' in figure ? figure.value : figure]));
  assert.deepEqual(shown.terms, command.terms);
  assert.deepEqual(values(shown.bid), command.bid);
  assert.equal(shown.leases.length, 4);
  assert.deepEqual(shown.leases.map((lease) => { const {label, ...rest} = values(lease); return rest; }),
                   command.leases);
});

test('a tract file with errors is said to have failed, its error lines in sight, and no figures', async (t) => {
  for (const screen of [{width: 1400, height: 950}, phone]) {
    await t.test(`${screen.width} pixels wide`, async (t) => {
      const page = await openPage(t, screen);
      await driver.waitForRead(page, 0);
      const work = fs.mkdtempSync(path.join(os.tmpdir(), 'acrewise-tract-'));
      t.after(() => fs.rmSync(work, {recursive: true, force: true}));
      const bad = path.join(work, 'bad.toml');
      fs.writeFileSync(bad, '[tract]\nname = "Bad"\nacres = 100\n\n[[crops]]\nname = "W"\nacres = 1\nyeild = 30\n' +
                            'price = 1\ncash_costs = 1\n');
      await loadTract(page, bad, 'button');
      const shown = await page.$$eval('#tract-errors li', (items) => items.map((item) => item.textContent));
      assert.ok(shown.includes('bad.toml:8:1: error: unknown key `yeild` in crop 1; did you mean `yield`?'), shown);
      assert.deepEqual(shown, nativeView(work, 'bad.toml', {}).tract_errors);
      assert.equal(await page.isVisible('#whatif-figures'), false);
      assert.equal(await page.isDisabled('#print-sheet'), true);
      // Said as a failure, the list scrolled to and focused, however far down it is.
      await page.waitForFunction(() => document.getElementById('run-status').textContent.includes('bad.toml'));
      assert.equal(await page.textContent('#run-status'),
                   `Tract file bad.toml could not be read: ${shown.length === 1 ? 'an error' : `${shown.length} errors`}, ` +
                   'listed in the what-if panel. Its figures are not shown until they are put right.');
      const box = await page.$eval('#tract-errors-box', (box) => ({...box.getBoundingClientRect().toJSON(),
                                                                  focused: document.activeElement === box}));
      assert.ok(box.top >= 0 && box.top < screen.height / 2, `the list's top at ${box.top}`);
      assert.equal(box.focused, true);
      // A syntax error, at its position.
      fs.writeFileSync(bad, '[tract]\nname = "Bad\n');
      await loadTract(page, bad, 'drop');
      const syntax = await page.$$eval('#tract-errors li', (items) => items.map((item) => item.textContent));
      assert.equal(syntax.length, 1);
      assert.match(syntax[0], /^bad\.toml:2:\d+: error: /);
      // A good one after it: said so, and the list gone.
      await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
      assert.equal(await page.textContent('#run-status'), 'Tract file illinois_corn_soy.toml: its figures are in the ' +
                   "what-if panel; the dialogue's run is apart from them.");
      assert.equal(await page.isHidden('#tract-errors-box'), true);
    });
  }
});

test("a tract file's own terms are its figures' until a field gives its own", async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'acrewise-terms-'));
  t.after(() => fs.rmSync(work, {recursive: true, force: true}));
  const file = path.join(work, 'leased.toml');
  fs.writeFileSync(file, fs.readFileSync(path.join(examples, 'illinois_corn_soy.toml'), 'utf8') +
                         '\n[lease]\nasking_rent = 240\n\n[lease.flexible]\nbase = 200\ntrigger = 700\nbonus = 30\n' +
                         '\n[landowner]\nland_value = 11549\nreturn_rate = 2.35\n');
  await loadTract(page, file, 'button');
  const view = await pageView(page);
  const methods = (v) => Object.fromEntries(v.negotiation.methods.map((m) => [m.lease, m.rent.text]));
  // Worked by hand: the floor 11549 x 2.35%, the flexible rent 200 + 30% of (825.25 - 700).
  assert.deepEqual(methods(view), {fixed: '$240.00', flexible: '$237.58'});
  assert.equal(view.negotiation.floor_per_acre.text, '$271.40');
  assert.equal(view.asking_rent.rent_per_acre.text, '$240.00');  // the grid's red as well
  assert.deepEqual(view.negotiation, nativeView(work, 'leased.toml', {}).negotiation);
  assert.match(await page.textContent('#whatif-negotiation .terms'),
               /asking rent 240 \(tract file\).*flexible base=200,trigger=700,bonus=30 \(tract file\)/);
  assert.equal(await page.getAttribute('#whatif-land-value', 'placeholder'), '11549 (tract file)');
  // A field takes the place of the file's term, the others stay.
  await fillTerms(page, {asking_rent: '230', return_rate: '3'});
  const edited = await pageView(page);
  assert.deepEqual(methods(edited), {fixed: '$230.00', flexible: '$237.58'});
  assert.equal(edited.negotiation.floor_per_acre.text, '$346.47');
  assert.match(await page.textContent('#whatif-negotiation .terms'), /asking rent 230;.*return rate 3%/);
  assert.equal(await page.getAttribute('#whatif-asking-rent', 'placeholder'), '');
  assert.deepEqual(edited.negotiation,
                   nativeView(work, 'leased.toml', {asking_rent: '230', return_rate: '3'}).negotiation);
});

test('terms edited in the panel move the rents the right way, and bad terms are refused by their field', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
  const rent = async (lease) => (await pageView(page)).negotiation.methods.find((m) => m.lease === lease).rent.value;
  // R is 825.25: the bonus of 30% above the trigger falls as the trigger rises, and the
  // max then the min take over.
  await fillTerms(page, {flexible: 'base=200,trigger=700,bonus=30'});
  assert.equal(await rent('flexible'), 200 + 0.3 * 125.25);
  await fillTerms(page, {flexible: 'base=200,trigger=800,bonus=30'});
  assert.equal(await rent('flexible'), 200 + 0.3 * 25.25);
  await fillTerms(page, {flexible: 'base=200,trigger=700,bonus=30,max=220'});
  assert.equal(await rent('flexible'), 220);
  await fillTerms(page, {flexible: 'share=20,min=250'});
  assert.equal(await rent('flexible'), 250);
  // The share of gross rises with the share, the crop share falls with the owner's cost.
  await fillTerms(page, {share_of_gross: '30', crop_share: '50,50'});
  const [gross30, crop50] = [await rent('share_of_gross'), await rent('crop_share')];
  await fillTerms(page, {share_of_gross: '35', crop_share: '50,60'});
  assert.ok(await rent('share_of_gross') > gross30);
  assert.ok(await rent('crop_share') < crop50);
  // The asking rent in the field is the fixed rent.
  await fillTerms(page, {asking_rent: '260'});
  assert.equal(await rent('fixed'), 260);

  // Each bad term by its field, and no figures of the terms that do not read.
  const errorOf = (name) => page.textContent(`${fieldId(name)}-error`);
  await fillTerms(page, {flexible: 'base=200,trigger=700'});
  assert.match(await errorOf('flexible'), /bonus/);
  assert.equal(await page.getAttribute(fieldId('flexible'), 'aria-invalid'), 'true');
  assert.equal(await page.$eval('#whatif-figures', (e) => e.classList.contains('stale')), true);
  await fillTerms(page, {flexible: 'share=20,min=300,max=200'});
  assert.match(await errorOf('flexible'), /^Min 300 is above max 200$/);
  await fillTerms(page, {flexible: '', return_rate: '2'});
  // In the fields' words, the key in parentheses.
  assert.equal(await errorOf('return_rate'), 'Return rate (return_rate) is given without land value (land_value)');
  await fillTerms(page, {land_value: 'ten'});
  assert.notEqual(await errorOf('land_value'), '');
  await fillTerms(page, {land_value: '8000', return_rate: '2', crop_share: '150'});
  assert.match(await errorOf('crop_share'), /at most 100/);
  await fillTerms(page, {crop_share: ''});
  assert.equal((await pageView(page)).negotiation.floor_per_acre.value, 160);
  // The page's cap on draws, unless the user asks for more.
  await fillTerms(page, {risk: 'price_sd=10,yield_sd=10,draws=200000'});
  assert.match(await errorOf('risk'), /more than the page runs \(100000\)/);
  await page.check('#whatif-more-draws');
  await page.waitForFunction(() => document.getElementById('whatif').dataset.state === 'shown');
  assert.equal(await errorOf('risk'), '');
  assert.equal((await pageView(page)).risk.terms.draws, 200000);
  await fillTerms(page, {risk: 'price_sd=300,yield_sd=10'});
  assert.match(await errorOf('risk'), /price_sd/);
});

test("the tract file downloads with the panel's every term, of typed answers and of a loaded tract, and reads back to the same figures", async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  assert.equal(await page.isDisabled('#download-tract'), true);  // nothing computed yet
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'acrewise-to-tract-'));
  t.after(() => fs.rmSync(work, {recursive: true, force: true}));
  // Without terms, what --to-tract writes for the answers.
  const answers = path.join(transcripts, 'example_four_crops.in');
  await replayed(page, answers);
  let {name, bytes} = await downloaded(page, '#download-tract');
  assert.equal(name, 'example_four_crops.toml');
  const toTract = path.join(work, 'to-tract.toml');
  execFileSync(whatif, ['--to-tract', answers, '-o', toTract]);
  assert.deepEqual(bytes, fs.readFileSync(toTract));
  // With every term of the panel: read back as it is, the same figures as the page's.
  const terms = {...allTerms, owner_costs: '4.5', risk: 'price_sd=20,yield_sd=12,correlation=-0.3,draws=5000,seed=7'};
  const figuresOf = (view) => ({negotiation: view.negotiation, risk: view.risk, grid: view.grid, plan: view.plan,
                                bid: view.bid_per_acre, asking: view.asking_rent});
  for (const [what, load] of [['typed answers', () => replayed(page, answers)],
                              ['a loaded tract', () => loadTract(page, path.join(examples, 'illinois_corn_soy.toml'),
                                                                 'button')]]) {
    await t.test(what, async () => {
      await load();
      await fillTerms(page, terms);
      ({name, bytes} = await downloaded(page, '#download-tract'));
      fs.writeFileSync(path.join(work, name), bytes);
      const shown = await pageView(page);
      const read = nativeView(work, name, {});
      assert.deepEqual(read.tract_errors, []);
      const {terms: readTerms, ...readNegotiation} = read.negotiation;
      const {terms: shownTerms, ...shownNegotiation} = shown.negotiation;
      assert.deepEqual(figuresOf({...read, negotiation: readNegotiation}),
                       figuresOf({...shown, negotiation: shownNegotiation}));
      // Every term, now the file's own.
      assert.deepEqual(readTerms.map(({term, text}) => [term, text]), shownTerms.map(({term, text}) => [term, text]));
      assert.ok(readTerms.every((term) => term.from === 'file'));
      for (const table of ['[lease]', '[lease.flexible]', '[lease.crop_share]', '[landowner]', '[risk]']) {
        assert.ok(bytes.includes(`\n${table}\n`), `${table} in ${name}`);
      }
    });
  }
  assert.deepEqual(name, 'illinois_corn_soy.toml');
  assert.match(bytes.toString(), /^landowner = "M\. Whitfield Trust"$/m, "the tract's own names kept");
  // A term that a tract file cannot hold: no download, and the reason said.
  await fillTerms(page, {asking_rent: '-5'});
  assert.equal(await page.isDisabled('#download-tract'), true);
  assert.match(await page.textContent('#download-tract-reasons'), /asking_rent is -5: it must not be negative/);
});

// The pages of a printed sheet as tests/sheet_pages_check.py reads them: every word
// inside the margins and clear of every other, the grid's pages saying which they are,
// each of `cells` printed; the number of pages.
function checkedSheet(t, pdf, cells) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'acrewise-print-'));
  t.after(() => fs.rmSync(work, {recursive: true, force: true}));
  fs.writeFileSync(path.join(work, 'sheet.pdf'), pdf);
  fs.writeFileSync(path.join(work, 'cells'), cells.join('\n') + '\n');
  const checked = spawnSync('python3', [path.join(source, 'tests', 'sheet_pages_check.py'),
                                        path.join(work, 'sheet.pdf'), path.join(work, 'cells')],
                            {encoding: 'utf8', maxBuffer: 1 << 26});
  assert.equal(checked.status, 0, checked.stderr);
  return {pages: Number(checked.stdout.trim()), file: path.join(work, 'sheet.pdf')};
}

// The words of a PDF, sorted, without the date.
const wordsOf = (file) => execFileSync('pdftotext', [file, '-'], {encoding: 'utf8', maxBuffer: 1 << 26})
    .split(/\s+/).filter((word) => word !== '' && !/^\d{4}-\d\d-\d\d$/.test(word)).sort();

test("Print sheet prints acrewise-whatif's sheet: the whole grid, nothing cut or over another", async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
  const terms = {...allTerms, risk: 'price_sd=20,yield_sd=12,correlation=-0.3,draws=2000,seed=7'};
  await fillTerms(page, terms);
  assert.equal(await page.isDisabled('#print-sheet'), false);
  // The button prints through the browser's print, once the sheet is laid out.
  await page.evaluate(() => { window.print = () => { document.body.dataset.printed = String(++globalThis.prints); }; });
  await page.evaluate(() => { globalThis.prints = 0; });
  const cases = [
    // name, prices, yields, on one page
    ['7 by 7', '-30:30:10', '-30:30:10', true],
    ['13 by 13', '-30:30:5', '-30:30:5', null],
    ['61 by 61', '-30:30:1', '-30:30:1', false],
    ['1000 by 200', '-99:900:1', '-99:896:5', false],
  ];
  for (const [name, prices, yields, onePage] of cases) {
    await t.test(name, async (t) => {
      await fillTerms(page, {prices, yields});
      const printed = Number(await page.evaluate(() => globalThis.prints));
      await page.click('#print-sheet');
      await page.waitForFunction((printed) => Number(document.body.dataset.printed) > printed, printed,
                                 {timeout: 120000});
      await page.emulateMedia({media: 'print'});
      const pdf = await page.pdf({format: 'Letter', printBackground: true, timeout: 240000});
      await page.emulateMedia({media: 'screen'});
      const cells = (await pageView(page)).grid.flat().map((cell) => cell.text);
      const {pages, file} = checkedSheet(t, pdf, cells);
      const sheetPages = Number(await page.getAttribute('#sheet-pages', 'data-pages'));
      assert.equal(pages, sheetPages);
      if (onePage !== null) assert.equal(pages === 1, onePage, `${pages} pages`);
      const info = execFileSync('pdfinfo', [file], {encoding: 'utf8'});
      assert.match(info, /^Page size:\s+612 x 792 pts \(letter\)$/m);
      if (name !== '7 by 7') return;
      // The command's own sheet for the same figures: the same words.
      const sheet = path.join(path.dirname(file), 'command.pdf');
      execFileSync(whatif, [`--prices=${prices}`, `--yields=${yields}`, '--asking-rent=250',
                            `--flexible=${terms.flexible}`, `--crop-share=${terms.crop_share}`,
                            `--share-of-gross=${terms.share_of_gross}`, `--land-value=${terms.land_value}`,
                            `--return-rate=${terms.return_rate}`, `--property-tax=${terms.property_tax}`,
                            `--risk=${terms.risk}`, '--sheet', sheet, 'illinois_corn_soy.toml'], {cwd: examples});
      assert.deepEqual(wordsOf(file), wordsOf(sheet));
      const words = wordsOf(file);
      const text = ` ${words.join(' ').replace(/[$,]/g, '')} `;  // as figures: "-$1,234.50" is -1234.50
      for (const figure of ['CORN', 'SOYBEANS', '215.98', '825.25', '301.40', '237.58', '157.63', '-34.02']) {
        assert.match(text, new RegExp(`[ $]${figure.replace('.', '\\.')}[ ,.]`), `${figure} is not on the printed page`);
      }
      // Nothing of the dialogue or the fields.
      assert.ok(!words.includes('CSV'));
      assert.ok(!words.includes('Conversation'));
    });
  }
});

// The conversation view, the slow line and what the page keeps.

// A transcript's output as the conversation holds it: its line ends (CR LF, or LF
// alone) as line feeds. Held to transcripts without other control characters, for
// which that is all a terminal does with them.
function outputOf(name) {
  const text = fs.readFileSync(path.join(transcripts, `${name}.out`), 'utf8');
  assert.doesNotMatch(text, /[\x00-\x09\x0b\x0c\x0e-\x1f\x7f]|\r(?!\n)/, `${name}.out`);
  return text.replace(/\r\n/g, '\n');
}

// The lines of an answer file as the conversation shows its answers: each without its
// end, a control character as ^X.
const shownAnswers = (file) => answerLines(file).map((line) => line.replace(/\r$/, '')
    .replace(/[\x00-\x1f]/g, (c) => `^${String.fromCharCode(c.charCodeAt(0) + 64)}`).replace(/\x7f/g, '^?'));

const conversationOutput = (page) => page.evaluate(() => acrewisePage.conversation.outputText);
const conversationAnswers = (page) => page.$$eval('#conversation-log .answer', (items) =>
    items.map((item) => (item.classList.contains('end-of-input') ? null : item.textContent)));

// Replays answer file `file` in a new run, to its end.
async function replayed(page, file, timeout = 20000) {
  const before = Number(await page.getAttribute('#terminal', 'data-run'));
  await page.setInputFiles('#load-answers', file);
  await page.waitForFunction((before) => Number(document.getElementById('terminal').dataset.run) > before, before);
  await waitForEnd(page, timeout);
}

// Types `lines` into the conversation's input line, each when the program asks for it,
// key by key, then Enter.
async function converse(page, lines, from = 0) {
  for (const [index, line] of lines.entries()) {
    await driver.waitForRead(page, from + index);
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
}

test('the worked example typed in the conversation view reads as the program wrote it, on a phone and wider', async (t) => {
  for (const screen of [phone, {width: 1024, height: 768}, {width: 1440, height: 900}]) {
    await t.test(`${screen.width} pixels wide`, (t) => conversationOn(t, screen));
  }
});

async function conversationOn(t, screen) {
  const page = await openPage(t, screen);
  await driver.waitForRead(page, 0);
  if (screen.touch) {
    assert.equal(await page.getAttribute('body', 'data-view'), 'conversation', 'the view of a narrow screen');
    await page.tap('#conversation-input');
  } else {
    await page.click('#show-conversation');
  }
  assert.equal(await page.isHidden('#terminal-pane'), true);
  // The input line is labelled with the question it answers.
  assert.equal(await page.textContent('#conversation-question'), 'Do you want a description of the ACREWISE program?');
  const answers = answerLines(path.join(transcripts, 'example_worked.in'));
  await converse(page, answers);
  await waitForEnd(page);
  assert.equal(await conversationOutput(page), outputOf('example_worked'));
  assert.deepEqual(await conversationAnswers(page), answers);
  assert.equal(await exitStatus(page), transcriptStatus('example_worked'));

  // The bid's line, at the end, in sight as the run left the log: inside its box, none of
  // it off to a side.
  const bid = await page.evaluate(() => {
    const log = document.getElementById('conversation-log');
    const said = Array.from(log.querySelectorAll('.said')).find((part) => part.textContent.includes('bid/acre'));
    const range = document.createRange();
    range.selectNodeContents(said.firstChild);
    const start = said.textContent.indexOf('Maximum cash rent bid/acre');
    range.setStart(said.firstChild, start);
    range.setEnd(said.firstChild, said.textContent.indexOf('\n', start));
    const area = log.getBoundingClientRect();
    const words = [];  // the line's words' boxes (the blanks where it wraps hang unseen)
    for (const match of range.toString().matchAll(/\S+/g)) {
      const word = document.createRange();
      word.setStart(said.firstChild, start + match.index);
      word.setEnd(said.firstChild, start + match.index + match[0].length);
      words.push(...word.getClientRects());
    }
    return {text: range.toString(), lines: new Set(words.map((r) => Math.round(r.top))).size,
            inside: words.every((r) => r.left >= area.left && r.right <= area.right + 1 && r.top >= area.top &&
                                       r.bottom <= area.bottom + 1),
            sideways: document.documentElement.scrollWidth > document.documentElement.clientWidth};
  });
  assert.match(bid.text, /^Maximum cash rent bid\/acre +\$ +86\.24$/);
  if (screen.touch) assert.ok(bid.lines >= 2, 'wrapped to the phone\'s width');
  assert.equal(bid.inside, true);
  assert.equal(bid.sideways, false);
  assert.deepEqual(await layoutFaults(page), []);

  // The terminal, shown now, holds the same run.
  await page.click('#show-terminal');
  await page.waitForFunction(() => acrewisePage.terminal !== null);
  assert.deepEqual(await terminalLines(page), await terminalScreen(t, page, answers));
}

test('on a phone every chart is there, laid out at the width shown, its text 11 pixels or more', async (t) => {
  const page = await openPage(t, phone);
  await driver.waitForRead(page, 0);
  await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
  await fillTerms(page, allTerms);
  assert.deepEqual(await page.$$eval('#whatif .chart-tabs [role=tab]', (tabs) => tabs.map((tab) => tab.textContent)),
                   ['Bids', 'Rents', 'Risk']);
  for (const kind of ['bids', 'rents', 'risk']) {
    await page.tap(`#whatif-chart-tab-${kind}`);
    assert.equal(await page.getAttribute(`#whatif-chart-tab-${kind}`, 'aria-selected'), 'true');
    const chart = await page.$eval('#whatif-chart-panel svg', (svg) => {
      svg.scrollIntoView();
      const box = svg.getBoundingClientRect();
      // A text's size as shown: its size in the picture times the picture's scale.
      const scale = box.width / svg.viewBox.baseVal.width;
      const sizes = Array.from(svg.querySelectorAll('text'), (text) => Number(text.getAttribute('font-size')) * scale);
      return {kind: svg.dataset.kind, scale, smallest: Math.min(...sizes), texts: sizes.length, right: box.right,
              window: document.documentElement.clientWidth};
    });
    assert.equal(chart.kind, kind);
    assert.ok(chart.texts > 5, `${kind}: ${chart.texts} texts`);
    assert.ok(Math.abs(chart.scale - 1) < 0.01, `${kind} drawn at its own size, not scaled (${chart.scale})`);
    assert.ok(chart.smallest >= 11, `${kind}: text of ${chart.smallest} px`);
    assert.ok(chart.right <= chart.window, `${kind} within the window`);
    assert.deepEqual(await layoutFaults(page), [], kind);
  }
});

// The least target a finger is given (WCAG 2.2, 2.5.8), in CSS pixels; a link within a
// sentence is exempt.
const leastTarget = 24;

test('on a phone every control is big enough to touch', async (t) => {
  const page = await openPage(t, phone);
  await driver.waitForRead(page, 0);
  await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
  await fillTerms(page, allTerms);
  const small = await page.evaluate((least) => {
    const controls = document.querySelectorAll('a, button, input, select, textarea, summary, [role=tab]');
    return Array.from(controls).filter((control) => {
      if (!control.checkVisibility({checkOpacity: true, checkVisibilityCSS: true})) return false;
      if (control.closest('.visually-hidden')) return false;
      if (control.localName === 'a' && control.parentElement.textContent.trim() !== control.textContent.trim()) {
        return false;  // within a sentence
      }
      // A control inside its label is touched by the label too.
      const boxes = [control, control.closest('label')].filter(Boolean).map((e) => e.getBoundingClientRect());
      return Math.max(...boxes.map((box) => box.width)) < least || Math.max(...boxes.map((box) => box.height)) < least;
    }).map((control) => {
      const box = control.getBoundingClientRect();
      return `${control.localName}#${control.id} "${control.textContent.trim().slice(0, 30)}" ` +
             `${Math.round(box.width)} x ${Math.round(box.height)}`;
    });
  }, leastTarget);
  assert.deepEqual(small, []);
});

test('every transcript replayed in the conversation view gives the program\'s output', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  await page.click('#show-conversation');
  const names = fs.readdirSync(transcripts).filter((name) => name.endsWith('.in')).map((name) => name.slice(0, -3));
  assert.ok(names.length >= 40, `${names.length} transcripts`);
  for (const name of names) {
    const file = path.join(transcripts, `${name}.in`);
    await replayed(page, file);
    assert.equal(await conversationOutput(page), outputOf(name), name);
    assert.equal(await exitStatus(page), transcriptStatus(name), name);
    // The lines read, and the end of the input where the program read that far.
    const answers = await conversationAnswers(page);
    const read = answers.filter((answer) => answer !== null);
    assert.deepEqual(read, shownAnswers(file).slice(0, read.length), name);
    assert.ok(answers.indexOf(null) === -1 || answers.indexOf(null) === answers.length - 1, name);
  }
});

test('the conversation keeps the editing rules: Ctrl-D ends the input, Ctrl-U takes back the line', async (t) => {
  for (const [name, keys] of [['eof_description_offer', []], ['eof_q1', ['N']]]) {
    await t.test(name, async (t) => {
      const page = await openPage(t, phone);
      await driver.waitForRead(page, 0);
      await page.tap('#conversation-input');
      await converse(page, keys);
      await driver.waitForRead(page, keys.length);
      await page.keyboard.type('160');
      await page.keyboard.press('Control+U');
      assert.equal(await page.inputValue('#conversation-input'), '');
      await page.keyboard.press('Control+D');
      await waitForEnd(page);
      assert.equal(await conversationOutput(page), outputOf(name));
      assert.deepEqual(await conversationAnswers(page), [...keys, null]);
      assert.equal(await exitStatus(page), transcriptStatus(name));
    });
  }
});

test('the view chosen is kept, and a line begun in one view goes on in the other', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  assert.equal(await page.getAttribute('body', 'data-view'), 'terminal', 'the view of a wide screen');
  assert.equal(await page.getAttribute('#show-terminal', 'aria-pressed'), 'true');
  await typeLines(page, ['N']);
  await driver.waitForRead(page, 1);
  await page.keyboard.type('16');
  await page.click('#show-conversation');
  assert.equal(await page.inputValue('#conversation-input'), '16');
  assert.equal(await page.getAttribute('#show-conversation', 'aria-pressed'), 'true');
  await page.focus('#conversation-input');
  await page.keyboard.type('0');
  await page.click('#show-terminal');
  await page.keyboard.press('Enter');
  await driver.waitForRead(page, 2);
  assert.deepEqual(await conversationAnswers(page), ['N', '160']);
  assert.ok((await terminalLines(page)).includes('.160'));
  await page.click('#show-conversation');
  await page.reload();
  await driver.waitForRead(page, 0);
  assert.equal(await page.getAttribute('body', 'data-view'), 'conversation', 'the choice is kept');
  assert.equal(await page.isHidden('#terminal-pane'), true);
});

// The accessibility tree as a screen reader is given it (Chromium's, through CDP).
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const {nodes} = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const live = (node) => {
    for (let at = node; at; at = byId.get(at.parentId)) {
      const property = (at.properties || []).find((p) => p.name === 'live');
      if (property) return property.value.value;
    }
    return null;
  };
  return nodes.filter((node) => !node.ignored).map((node) => ({
    role: node.role && node.role.value, name: (node.name && node.name.value) || '', live: live(node)}));
}

test('a screen reader hears the question, is asked with it, and hears the bid', async (t) => {
  const page = await openPage(t, phone);
  await driver.waitForRead(page, 0);
  let tree = await accessibilityTree(page);
  const question = 'Do you want a description of the ACREWISE program?';
  assert.ok(tree.some((node) => node.role === 'log' && node.live === 'polite'), 'a polite log');
  assert.ok(tree.some((node) => node.role === 'StaticText' && node.live === 'polite' && node.name.includes(question)),
            'the question in the live log');
  assert.ok(tree.some((node) => node.role === 'textbox' && node.name === question), 'the input named by the question');
  await page.tap('#conversation-input');
  await converse(page, answerLines(path.join(transcripts, 'example_worked.in')));
  await waitForEnd(page);
  tree = await accessibilityTree(page);
  assert.ok(tree.some((node) => node.live === 'polite' && /Maximum cash rent bid\/acre +\$ +86\.24/.test(node.name)),
            'the bid in the live log');
  // The summary, said once the figures are still, in the page's own words.
  await page.waitForFunction(() => document.getElementById('summary-said').textContent !== '');
  tree = await accessibilityTree(page);
  assert.ok(tree.some((node) => node.live === 'polite' && node.name === 'Maximum bid $86.24 per acre.'), 'the summary');
  assert.ok(!tree.some((node) => node.live !== null && node.name.includes('Price changes')), 'no field is live');
});

test('the summary holds the bid and the verdict above the fold, said once per change', async (t) => {
  const page = await openPage(t, {width: 1024, height: 768});
  await driver.waitForRead(page, 0);
  assert.equal(await page.isHidden('#summary'), true, 'no summary before a computation');
  await replayed(page, path.join(transcripts, 'example_worked.in'));
  await fillTerms(page, {asking_rent: '95', land_value: '3000', return_rate: '2'});
  // Worked by hand: the floor 3000 x 2%, below the bid of 86.24; the margin 86.24 - 95.
  assert.equal(await page.textContent('#summary-text'),
               "Maximum bid $86.24 per acre; asking rent $95.00: margin -$8.76 (the bid is below it); " +
               "owner's floor $60.00: band $26.24.");
  await fillTerms(page, {return_rate: '3.5'});
  assert.match(await page.textContent('#summary-text'), /owner's floor \$105\.00: no rent satisfies both\.$/);
  // In sight at the top of the window and scrolled to the page's end alike.
  for (const where of ['top', 'end']) {
    await page.evaluate((where) => window.scrollTo(0, where === 'top' ? 0 : document.body.scrollHeight), where);
    const box = await page.$eval('#summary', (bar) => bar.getBoundingClientRect().toJSON());
    assert.ok(box.top >= 0 && box.bottom <= 768, `${where}: ${JSON.stringify(box)}`);
  }
  // Three changes at once (a field typed into three times): one announcement.
  await page.waitForFunction(() => document.getElementById('summary-said').textContent.includes('$105.00'));
  await page.evaluate(() => {
    globalThis.announced = [];
    new MutationObserver(() => globalThis.announced.push(document.getElementById('summary-said').textContent))
        .observe(document.getElementById('summary-said'), {childList: true, characterData: true, subtree: true});
    const field = document.getElementById('whatif-asking-rent');
    for (const text of ['8', '80', '80.5']) {
      field.value = text;
      field.dispatchEvent(new Event('input', {bubbles: true}));
    }
  });
  await page.waitForFunction(() => globalThis.announced.length > 0);
  assert.deepEqual(await page.evaluate(() => globalThis.announced),
                   ["Maximum bid $86.24 per acre; asking rent $80.50: margin $5.74; owner's floor $105.00: no rent satisfies both."]);
});

test('the fields are kept per tract and come back on reload, until cleared', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  const fields = () => page.evaluate(() => Object.fromEntries(
      Object.entries(acrewisePage.panel.fields).map(([name, field]) => [name, field.value])));
  await fillTerms(page, {asking_rent: '250', risk: 'price_sd=20,yield_sd=12'});
  await page.check('#whatif-more-draws');
  const typed = await fields();
  await page.reload();
  await driver.waitForRead(page, 0);
  assert.deepEqual(await fields(), typed, 'the typed run\'s fields after a reload');
  assert.equal(await page.isChecked('#whatif-more-draws'), true);
  // A tract with nothing kept takes the fields as they are; its own are kept apart.
  await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
  assert.deepEqual(await fields(), typed);
  await fillTerms(page, {asking_rent: '240', land_value: '11549'});
  const tract = await fields();
  await page.reload();
  await driver.waitForRead(page, 0);
  assert.deepEqual(await fields(), typed);
  await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
  assert.deepEqual(await fields(), tract);
  assert.equal((await pageView(page)).negotiation.methods[0].rent.text, '$240.00');
  // Cleared: the page's own fields, for this tract only.
  await page.click('#clear-fields');
  await page.waitForFunction(() => document.getElementById('whatif').dataset.state === 'shown');
  assert.deepEqual(await fields(), {...Object.fromEntries(Object.keys(tract).map((name) => [name, ''])),
                                    prices: '-30:30:10', yields: '-30:30:10'});
  assert.equal(await page.isChecked('#whatif-more-draws'), false);
  await page.reload();
  await driver.waitForRead(page, 0);
  assert.deepEqual(await fields(), typed, 'the typed run\'s are kept still');
  await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
  assert.deepEqual(await fields(), typed, 'the tract\'s were cleared');
});

test('amounts take thousands separators as typed, and a number that does not read gets a hint', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
  await fillTerms(page, {land_value: '11549', return_rate: '2.35'});
  const plain = (await pageView(page)).negotiation;
  await fillTerms(page, {land_value: '11,549'});
  assert.equal(await page.textContent('#whatif-land-value-error'), '');
  assert.deepEqual((await pageView(page)).negotiation, plain);
  // Worked by hand: 11549 x 2.35%.
  assert.equal(plain.floor_per_acre.text, '$271.40');
  await fillTerms(page, {land_value: '1,154.9', return_rate: '23.5'});
  assert.equal((await pageView(page)).negotiation.floor_per_acre.text, '$271.40');
  const cases = [
    // field, typed, the message
    ['land_value', '11,5', "'11,5' is not a number: a comma goes only between thousands, as in 11,549"],
    ['land_value', '1,15,49', "'1,15,49' is not a number: a comma goes only between thousands, as in 11,549"],
    ['asking_rent', '$250', "'$250' is not a number: type the number without the $ or % sign"],
    ['return_rate', '2.35%', "'2.35%' is not a number: type the number without the $ or % sign"],
    ['property_tax', 'thirty', "'thirty' is not a number: type digits, such as 250 or 1,250.50"],
    ['land_value', '-1', 'Land value (land_value) is -1: it must not be negative'],
  ];
  for (const [name, typed, message] of cases) {
    await fillTerms(page, {land_value: '11549', return_rate: '2.35', [name]: typed});
    assert.equal(await page.textContent(`${fieldId(name)}-error`), message, typed);
    await fillTerms(page, {[name]: ''});
  }
  // A list's comma parts its items: no separator there.
  await fillTerms(page, {land_value: '', return_rate: '', prices: '1,000'});
  assert.deepEqual((await pageView(page)).prices.map((change) => change.value), [1, 0]);
});

// The contrast of two CSS colours (rgb(...)), as WCAG works it out.
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((part) => {
      const c = Number(part) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

test('keyboard only: Tab reaches every control, each with a focus ring of 3:1 or more', async (t) => {
  for (const view of ['terminal', 'conversation']) {
    await t.test(view, async (t) => {
      const page = await openPage(t);
      await driver.waitForRead(page, 0);
      await page.click(`#show-${view}`);
      await replayed(page, path.join(transcripts, 'example_worked.in'));
      await fillField(page, '#whatif-asking-rent', '95');
      await page.evaluate(() => document.activeElement.blur());
      await page.evaluate(() => window.scrollTo(0, 0));
      const reached = [];
      for (let step = 0; step < 100; ++step) {
        await page.keyboard.press('Tab');
        const ring = await page.evaluate(() => {
          const focused = document.activeElement;
          if (focused === null || focused === document.body) return null;
          // The ring of a control inside another is the outer one's: the file input's label,
          // the terminal around its hidden text area.
          const ringed = focused.closest('.file-button, #terminal') || focused;
          const style = getComputedStyle(ringed);
          return {id: focused.id || focused.className || focused.localName, style: style.outlineStyle,
                  width: parseFloat(style.outlineWidth), colour: style.outlineColor,
                  behind: getComputedStyle(document.body).backgroundColor};
        });
        if (ring === null) continue;  // out of the page, on to its start
        if (reached.length > 0 && ring.id === reached[0].id) break;  // round the whole page
        reached.push(ring);
      }
      const ids = reached.map((ring) => ring.id);
      for (const id of ['download-answers', 'load-answers', 'new-run', 'show-conversation', 'show-terminal',
                        'whatif-prices', 'whatif-asking-rent', 'clear-fields', 'download-csv', 'print-sheet']) {
        assert.ok(ids.includes(id), `${id} reached by Tab: ${ids}`);
      }
      assert.ok(ids.includes(view === 'terminal' ? 'xterm-helper-textarea' : 'conversation-input'), `${ids}`);
      for (const ring of reached) {
        assert.equal(ring.style, 'solid', ring.id);
        assert.ok(ring.width >= 2, `${ring.id}: ${ring.width} px`);
        assert.ok(contrast(ring.colour, ring.behind) >= 3, `${ring.id}: ${ring.colour} on ${ring.behind}`);
      }
    });
  }
});

test('a view made for fields since changed is never shown over a newer one', async (t) => {
  const page = await openPage(t);
  await driver.waitForRead(page, 0);
  await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
  await fillTerms(page, {land_value: '9000', return_rate: '2'});
  // The engine's next answer held back until the test lets it go.
  await page.evaluate(() => {
    const engine = acrewisePage.panel.engine;
    const ask = engine.ask;
    globalThis.held = [];
    globalThis.asked = [];
    engine.ask = (request) => {
      globalThis.asked.push(JSON.parse(request.fields).land_value);
      const answer = ask(request);
      if (globalThis.held.length > 0 || globalThis.asked.length > 1) return answer;
      return new Promise((resolve) => globalThis.held.push(() => resolve(answer)));
    };
  });
  const views = Number(await page.getAttribute('#whatif', 'data-views'));
  await page.fill('#whatif-land-value', '10000');  // asked, and held
  await page.waitForFunction(() => globalThis.held.length === 1);
  await page.fill('#whatif-land-value', '12000');  // asked for while the first is out
  await page.evaluate(() => globalThis.held[0]());
  await settled(page);
  // The first answer came and went unshown; the view is the last fields': 12000 x 2%.
  assert.deepEqual(await page.evaluate(() => globalThis.asked), ['10000', '12000']);
  assert.equal(Number(await page.getAttribute('#whatif', 'data-views')), views + 1);
  assert.match(await page.textContent('#summary-text'), /owner's floor \$240\.00/);
  assert.equal(await page.textContent('#whatif-land-value-error'), '');
});

// A slow line, as a farm's often is: 1.6 Mbit/s down, 150 ms each way (Chromium's own
// network throttling, through CDP).
async function slowLine(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 300,
                                                      downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8});
}

test('on a slow line the page shows its loading progress, its controls waiting until the prompt', async (t) => {
  const context = await browser.newContext({viewport: {width: 1400, height: 950}});
  t.after(() => context.close());
  const page = await context.newPage();
  // Each progress shown, and whether the controls worked meanwhile.
  await page.addInitScript(() => {
    globalThis.loadingSeen = [];
    document.addEventListener('DOMContentLoaded', () => {
      // When the first prompt shows, and the what-if figures after it (from the start).
      const terminal = document.getElementById('terminal');
      new MutationObserver(() => {
        if (terminal.dataset.state === 'reading' && globalThis.promptAt === undefined) {
          globalThis.promptAt = performance.now();
        }
      }).observe(terminal, {attributes: true});
      const panel = document.getElementById('whatif');
      new MutationObserver(() => {
        if (globalThis.promptAt !== undefined && panel.dataset.state === 'shown' && globalThis.figuresAt === undefined) {
          globalThis.figuresAt = performance.now();
        }
      }).observe(panel, {attributes: true});
      const progress = document.getElementById('loading-progress');
      const controls = ['download-answers', 'load-answers', 'new-run', 'whatif-prices', 'conversation-input']
                           .map((id) => document.getElementById(id));
      new MutationObserver(() => {
        if (document.getElementById('loading').hidden) return;
        globalThis.loadingSeen.push({value: progress.value, words: document.getElementById('loading-words').textContent,
                                     enabled: controls.filter((control) => !control.disabled).map((c) => c.id)});
      }).observe(document.getElementById('loading'), {attributes: true, subtree: true, childList: true,
                                                       characterData: true});
    });
  });
  await slowLine(page);
  await page.goto(`${server.origin}/index.html`);
  await driver.waitForRead(page, 0, 60000);
  const [prompt, figures] = await page.evaluate(() => [globalThis.promptAt, globalThis.figuresAt]);
  console.log(`# at 1.6 Mbit/s, 300 ms a round trip: the first prompt after ${(prompt / 1000).toFixed(1)} s, ` +
              `the what-if panel ready after ${(figures / 1000).toFixed(1)} s`);
  assert.ok(prompt < figures, 'the prompt before the panel\'s module');
  const seen = await page.evaluate(() => globalThis.loadingSeen);
  const between = seen.filter((shown) => shown.value > 0 && shown.value < 100);
  assert.ok(between.length > 0, `some progress short of the whole: ${JSON.stringify(seen.slice(0, 5))}`);
  assert.match(between[0].words, /^Loading ACREWISE: \d+% of [\d,]+ KB$/);
  assert.deepEqual(seen.filter((shown) => shown.enabled.length > 0), [], 'a control that worked while loading');
  assert.equal(await page.isHidden('#loading'), true);
  for (const id of ['#download-answers', '#load-answers', '#new-run', '#whatif-prices']) {
    assert.equal(await page.isEnabled(id), true, id);
  }
});

// Resolves once the page's service worker has kept every file it keeps; with their
// number.
const keptOffline = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  const names = await caches.keys();
  const kept = await caches.open(names.find((name) => name.startsWith('acrewise-')));
  return (await kept.keys()).length;
});

test('the page sends at most 600 KiB compressed, and works without a connection after one visit', async (t) => {
  const sent = [];
  const own = await driver.serve(site, {sent: (record) => sent.push(record)});
  t.after(() => own.close());
  const context = await browser.newContext({viewport: {width: 1400, height: 950}});
  t.after(() => context.close());
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${own.origin}/index.html`);
  await driver.waitForRead(page, 0);
  // Everything of the site, the terminal included, once the worker has kept it.
  const files = fs.readdirSync(site).filter((name) => !/\.(gz|br)$/.test(name) && !name.endsWith('.wasm.js'));
  assert.equal(await keptOffline(page), files.length, 'the files kept: all but the modules as scripts, and ./');
  const total = sent.reduce((sum, record) => sum + record.bytes, 0);
  const whole = files.reduce((sum, name) => sum + fs.statSync(path.join(site, name)).size, 0);
  console.log(`# sent ${total.toLocaleString('en-US')} bytes for ${whole.toLocaleString('en-US')} bytes of files`);
  assert.ok(total <= 600 * 1024, `${total} bytes sent`);
  for (const name of ['acrewise-page.wasm', 'xterm.js', 'whatif_panel.js']) {
    assert.ok(sent.some((record) => record.path === `/${name}` && record.encoding === 'br' && record.bytes > 0),
              `${name} sent as brotli`);
  }

  // The server gone: the page opens from what the browser kept, and runs.
  await own.close();
  await page.reload();
  await driver.waitForRead(page, 0);
  await typeLines(page, ['N', '160']);
  await driver.waitForRead(page, 2);
  assert.ok((await terminalLines(page)).some((line) => line.startsWith('Enter the NUMBER of acres of summerfallow')));
  await loadTract(page, path.join(examples, 'illinois_corn_soy.toml'), 'button');
  assert.equal((await pageView(page)).bid_per_acre.text, '$215.98');
  assert.deepEqual(problems, []);
});

test('the server sends a file as the browser takes it: brotli, gzip, or as it is', async (t) => {
  const {accepted} = require(path.join(source, 'web', 'site_server.js'));
  const cases = [
    // Accept-Encoding, the encodings taken in order
    ['gzip, deflate, br, zstd', ['br', 'gzip']],
    ['gzip', ['gzip']],
    ['br;q=0, gzip;q=0.5', ['gzip']],
    ['*', ['br', 'gzip']],
    ['identity', []],
    ['', []],
    [undefined, []],
  ];
  for (const [header, expected] of cases) assert.deepEqual(accepted(header), expected, String(header));
  const own = await driver.serve(site);
  t.after(() => own.close());
  const wasm = fs.readFileSync(path.join(site, 'acrewise-page.wasm'));
  for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz'], ['identity', '']]) {
    const response = await fetch(`${own.origin}/acrewise-page.wasm`, {headers: {'Accept-Encoding': encoding}});
    assert.equal(response.status, 200);
    assert.equal(response.headers.get('content-encoding'), suffix === '' ? null : encoding);
    assert.equal(response.headers.get('vary'), 'Accept-Encoding');
    assert.equal(response.headers.get('content-type'), 'application/wasm');
    // fetch takes the encoding off: the bytes are the module's whichever was sent.
    assert.deepEqual(Buffer.from(await response.arrayBuffer()), wasm);
    const again = await fetch(`${own.origin}/acrewise-page.wasm`,
                              {headers: {'Accept-Encoding': encoding, 'If-None-Match': response.headers.get('etag')}});
    assert.equal(again.status, 304, encoding);
  }
  // Nothing outside the site, however the address is spelt (sent as it stands, unresolved).
  const statusOf = (address) => new Promise((resolve, reject) => {
    require('node:http').get(`${own.origin}${address}`, (response) => {
      response.resume();
      resolve(response.statusCode);
    }).on('error', reject);
  });
  // (The site is build-web/site; build-web/CMakeCache.txt is beside it.)
  assert.ok(fs.existsSync(path.join(site, '..', 'CMakeCache.txt')));
  for (const [address, status] of [['/', 200], ['/index.html', 200], ['/nothing.js', 404], ['/../CMakeCache.txt', 404],
                                   ['/%2e%2e/CMakeCache.txt', 404], ['/..%2fCMakeCache.txt', 404],
                                   ['/..%2fsite%2findex.html', 200], ['/%E0%A4%A', 404]]) {
    assert.equal(await statusOf(address), status, address);
  }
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
