// The README's picture of the page: the answers of an answer file typed key by key into
// the page in headless Chromium, up to its last line (the run is left waiting there),
// an asking rent and a cushion in the what-if panel, and the whole page saved as a PNG.
//
//   node web/screenshot.js SITE ANSWERS OUT.png
'use strict';
const path = require('node:path');
const driver = require('./page_driver.js');

async function main() {
  const [site, answers, out] = process.argv.slice(2);
  const chromiumPath = driver.findChromium();
  if (chromiumPath === null) throw new Error('chromium is not on PATH (or ACREWISE_CHROMIUM)');
  const server = await driver.serve(site);
  const browser = await driver.launch(chromiumPath);
  try {
    const page = await browser.newPage({viewport: {width: 1440, height: 900}});
    await page.goto(`${server.origin}/index.html`);
    const lines = driver.answerLines(answers);
    lines.pop();
    await driver.typeLines(page, lines);
    await driver.waitForRead(page, lines.length);
    await page.fill('#whatif-asking-rent', '80');
    await page.fill('#whatif-cushion', '10');
    await page.evaluate(() => acrewisePage.terminal.focus());  // the cursor where the answer goes
    // Once xterm.js has drawn everything written.
    await page.evaluate(() => new Promise((resolve) => acrewisePage.terminal.write('', resolve)));
    await page.waitForTimeout(200);
    await page.screenshot({path: path.resolve(out), fullPage: true});
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((error) => {
  console.error(`screenshot: ${error.message}`);
  process.exit(1);
});
