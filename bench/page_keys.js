// How soon a key typed in the what-if panel is painted, in headless Chromium: a tract
// with a 61 by 61 grid, three leases and 100,000 risk draws, a land value edited
// key by key at a person's pace, with the CPU as fast as it is and slowed
// down four times (Chromium's own throttling, through CDP), as a phone's is.
//
//   node bench/page_keys.js SITE TRACT   (make bench-page)
//
// A key's latency is from the key's event to the start of the first frame after it
// (requestAnimationFrame): what the browser then paints shows the key. Chromium's Event
// Timing (the time to the next paint, of the events over 16 ms) is given beside it.
// Prints the median and the greatest of each, in milliseconds.
'use strict';
const path = require('node:path');
const driver = require(path.join(__dirname, '..', 'web', 'page_driver.js'));

const terms = {
  '#whatif-prices': '-30:30:1', '#whatif-yields': '-30:30:1', '#whatif-asking-rent': '250',
  '#whatif-flexible': 'base=200,trigger=700,bonus=30,max=300', '#whatif-crop-share': '50,50',
  '#whatif-return-rate': '2.35', '#whatif-risk': 'price_sd=20,yield_sd=12,correlation=-0.3,draws=100000',
};

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length === 0 ? NaN : sorted[Math.floor(sorted.length / 2)];
};

async function measure(browser, server, tract, keys, rate) {
  const page = await browser.newPage({viewport: {width: 1440, height: 900}});
  page.on('crash', () => console.error('the page crashed'));
  page.on('pageerror', (error) => console.error(`on the page: ${error.message}`));
  try {
    await page.goto(`${server.origin}/index.html`);
    await driver.waitForRead(page, 0);
    await page.setInputFiles('#load-answers', tract);
    for (const [field, value] of Object.entries(terms)) await page.fill(field, value);
    await page.fill('#whatif-land-value', '11549');
    await page.waitForFunction(() => document.getElementById('whatif').dataset.state === 'shown' &&
                                     document.getElementById('whatif').dataset.source === 'tract',
                               null, {timeout: 120000});
    await page.evaluate(() => {
      globalThis.keyTimes = [];
      globalThis.eventTimes = [];
      const field = document.getElementById('whatif-land-value');
      field.addEventListener('keydown', (event) => {
        const start = event.timeStamp;
        requestAnimationFrame(() => globalThis.keyTimes.push(performance.now() - start));
      });
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          if (entry.name === 'keydown') globalThis.eventTimes.push(entry.duration);
        }
      }).observe({type: 'event', durationThreshold: 16});
    });
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    await page.focus('#whatif-land-value');
    await page.keyboard.press('End');
    // At a person's pace: a key every 120 ms or so.
    for (const key of keys) {
      await page.keyboard.press(key);
      await page.waitForTimeout(120);
    }
    await page.waitForFunction(() => document.getElementById('whatif').dataset.state === 'shown', null,
                               {timeout: 120000});
    const times = await page.evaluate(() => ({keys: globalThis.keyTimes, events: globalThis.eventTimes}));
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
    await cdp.detach();
    return times;
  } finally {
    await page.close();
  }
}

async function main() {
  const [site, tract] = process.argv.slice(2);
  if (!site || !tract) throw new Error('usage: node bench/page_keys.js SITE TRACT');
  // The land value of 11549 taken back and 12000 typed: 10 keys, and 9 more for 9250.50.
  const keys = [...Array(5).fill('Backspace'), ...'12000', ...Array(5).fill('Backspace'), ...'9250.50'];
  const server = await driver.serve(site);
  try {
    for (const rate of [1, 4]) {
      // A browser of its own for each, as a phone's is alone.
      const browser = await driver.launch(driver.findChromium());
      const {keys: times, events} = await measure(browser, server, path.resolve(tract), keys, rate)
          .finally(() => browser.close());
      console.log(`CPU ${rate === 1 ? 'as it is' : `slowed ${rate} times`}: ${times.length} keys, ` +
                  `to the next frame median ${median(times).toFixed(1)} ms, most ${Math.max(...times).toFixed(1)} ms; ` +
                  `Event Timing (the ${events.length} over 16 ms) ` +
                  (events.length ? `median ${median(events).toFixed(0)} ms, most ${Math.max(...events).toFixed(0)} ms`
                                 : 'none'));
    }
  } finally {
    await server.close();
  }
}

main().catch((error) => {
  console.error(`page_keys: ${error.message}`);
  process.exit(1);
});
