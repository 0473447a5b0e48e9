// The README's pictures of the page: the answers of an answer file typed key by key into
// the page in headless Chromium, up to its last line (the run is left waiting there),
// an asking rent and a cushion in the what-if panel, and the whole page saved as a PNG
// at each width the page is made for: OUT_DIR/page-WIDTH.png. With TRACT, that tract
// file loaded into the panel with lease, landowner and risk terms, on a wide screen and
// a phone: OUT_DIR/page-tract-WIDTH.png, and its printed sheet, rendered by pdftoppm:
// OUT_DIR/page-sheet.png.
//
//   node web/screenshot.js SITE ANSWERS OUT_DIR [TRACT]
'use strict';
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const driver = require('./page_driver.js');

// A wide screen, a laptop's, a small laptop's or a tablet's, a phone's.
const widths = [1440, 1280, 1024, 390];

// A phone's screen is touched.
const screen = (width) => ({viewport: {width, height: 900}, isMobile: width < 700, hasTouch: width < 700});

async function shoot(browser, server, lines, width, out) {
  const page = await browser.newPage(screen(width));
  try {
    await page.goto(`${server.origin}/index.html`);
    await driver.waitForRead(page, 0);
    const conversation = await page.evaluate(() => document.body.dataset.view === 'conversation');
    if (conversation) await page.tap('#conversation-input');
    await driver.typeLines(page, lines);
    await driver.waitForRead(page, lines.length);
    await page.fill('#whatif-asking-rent', '80');
    await page.fill('#whatif-cushion', '10');
    await page.waitForFunction(() => document.getElementById('whatif').dataset.state === 'shown');
    if (conversation) {
      await page.focus('#conversation-input');
    } else {
      await page.evaluate(() => acrewisePage.terminal.focus());  // the cursor where the answer goes
      // Once xterm.js has drawn everything written.
      await page.evaluate(() => new Promise((resolve) => acrewisePage.terminal.write('', resolve)));
    }
    // The window as tall as the page, so that the page has no scroll bar of its own and
    // is laid out at the whole width, as the test lays it out.
    const height = await page.evaluate(() => document.documentElement.scrollHeight);
    await page.setViewportSize({width, height});
    await page.waitForTimeout(200);
    await page.screenshot({path: out});
  } finally {
    await page.close();
  }
}

const tractWidths = [1440, 390];
// The terms of every lease the panel shows, and the risk.
const tractTerms = {
  '#whatif-asking-rent': '250', '#whatif-flexible': 'base=200,trigger=700,bonus=30,max=300',
  '#whatif-crop-share': '50,50', '#whatif-share-of-gross': '30', '#whatif-land-value': '11549',
  '#whatif-return-rate': '2.35', '#whatif-property-tax': '30',
  '#whatif-risk': 'price_sd=20,yield_sd=12,correlation=-0.3',
};

async function shootTract(browser, server, tract, width, out, sheet) {
  const page = await browser.newPage(screen(width));
  try {
    await page.goto(`${server.origin}/index.html`);
    await driver.waitForRead(page, 0);
    await page.setInputFiles('#load-answers', tract);
    await page.waitForFunction(() => document.getElementById('whatif').dataset.source === 'tract');
    for (const [field, value] of Object.entries(tractTerms)) await page.fill(field, value);
    await page.waitForFunction(() => document.getElementById('whatif').dataset.state === 'shown');
    const height = await page.evaluate(() => document.documentElement.scrollHeight);
    await page.setViewportSize({width, height});
    await page.waitForTimeout(200);
    await page.screenshot({path: out});
    if (sheet) {
      // Print sheet lays the sheet's pages out; the browser's print is left to pdf().
      await page.evaluate(() => { window.print = () => { document.body.dataset.printed = 'yes'; }; });
      await page.click('#print-sheet');
      await page.waitForFunction(() => document.body.dataset.printed === 'yes');
      await page.emulateMedia({media: 'print'});
      const pdf = `${sheet}.pdf`;
      await page.pdf({path: pdf, format: 'Letter', printBackground: true});
      execFileSync('pdftoppm', ['-png', '-r', '110', '-singlefile', '-f', '1', pdf, sheet]);
      fs.rmSync(pdf);
    }
  } finally {
    await page.close();
  }
}

async function main() {
  const [site, answers, outDir, tract] = process.argv.slice(2);
  const chromiumPath = driver.findChromium();
  if (chromiumPath === null) throw new Error('chromium is not on PATH (or ACREWISE_CHROMIUM)');
  const lines = driver.answerLines(answers);
  lines.pop();
  const server = await driver.serve(site);
  // With its scroll bars, as a person sees the page: a box that scrolls shows it does.
  const browser = await driver.launch(chromiumPath, {scrollBars: true});
  try {
    for (const width of widths) {
      const out = path.resolve(outDir, `page-${width}.png`);
      await shoot(browser, server, lines, width, out);
      console.log(out);
    }
    for (const width of tract ? tractWidths : []) {
      const out = path.resolve(outDir, `page-tract-${width}.png`);
      const sheet = width === tractWidths[0] ? path.resolve(outDir, 'page-sheet') : null;
      await shootTract(browser, server, tract, width, out, sheet);
      console.log(out);
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(`screenshot: ${error.message}`);
  process.exit(1);
});
