// The web page on a slow phone: Chromium with its CPU throttled 6x (Emulation.setCPUThrottlingRate),
// the game played from the sound choice into the demo play, and the page's animation frames
// counted for ten seconds: how many a second, how many gaps longer than 20 ms, and the page's own
// share of each (script time a frame, from the DevTools performance metrics). Unthrottled too,
// for comparison. Run by tools/web_bench.sh after the frame times.
'use strict';
const web = require('../tests/web/support.js');

const SECONDS = 10;

// Animation-frame times in the page for the given time, gathered inside it.
function frameTimes(page, seconds) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const times = [];
    const start = performance.now();
    const step = (now) => {
      times.push(now);
      if (now - start < ms) requestAnimationFrame(step);
      else resolve(times);
    };
    requestAnimationFrame(step);
  }), seconds * 1000);
}

// Seconds the page has spent running script so far.
async function scriptSeconds(cdp) {
  const {metrics} = await cdp.send('Performance.getMetrics');
  const get = (name) => (metrics.find((m) => m.name === name) || {value: 0}).value;
  return get('ScriptDuration');
}

async function measure(url, rate) {
  const context = await web.launch();
  try {
    const page = await web.firstPage(context);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    await cdp.send('Performance.enable');
    await web.openGame(page, url);
    await web.tap(page, 143, 176); // sound ON: the attract sequence, then the demo play
    await page.waitForTimeout(4000);
    const before = await scriptSeconds(cdp);
    const times = await frameTimes(page, SECONDS);
    const script = (await scriptSeconds(cdp)) - before;
    const gaps = times.slice(1).map((t, i) => t - times[i]);
    const span = (times[times.length - 1] - times[0]) / 1000;
    return {
      rate,
      perSecond: gaps.length / span,
      longGaps: gaps.filter((g) => g > 20).length,
      worstMs: Math.max(...gaps),
      scriptMsPerFrame: (1000 * script) / gaps.length,
    };
  } finally {
    await context.close();
  }
}

(async () => {
  const server = await web.serve();
  try {
    for (const rate of [1, 6]) {
      const r = await measure(`${server.url}index.html`, rate);
      console.log(`CPU ${r.rate}x: ${r.perSecond.toFixed(1)} animation frames a second, ${r.longGaps} gaps over ` +
                  `20 ms in ${SECONDS} s (worst ${r.worstMs.toFixed(1)} ms), page script ` +
                  `${r.scriptMsPerFrame.toFixed(2)} ms a frame`);
    }
  } finally {
    await server.stop();
  }
})().catch((error) => {
  console.error(`web_throttle_bench: ${error.message}`);
  process.exit(1);
});
