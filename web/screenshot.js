// The README's picture of the page: the answers of an answer file typed key by key into
// the page in headless Chromium, up to its last line (the run is left waiting there),
// and the whole page saved as a PNG.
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
    const page = await browser.newPage({viewport: {width: 1360, height: 860}});
    await page.goto(`${server.origin}/index.html`);
    const lines = driver.answerLines(answers);
    lines.pop();
    await driver.typeLines(page, lines);
    await driver.waitForRead(page, lines.length);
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
