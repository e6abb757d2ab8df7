// The wasm frame time in Chromium beside the native one for the same frames: the page's ?bench
// mode against talven-headless, both recording and hashing every host call. Run by
// tools/web_bench.sh, which builds both.
'use strict';
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const web = require('../tests/web/support.js');

const FRAMES = 6000; // the sound choice, the logo, the title and the demo play, over and over
const SCRIPT = '20 up\ntap 143 176\n';
const ROUNDS = 5;    // the best of several rounds, on either side

async function wasmMicroseconds(url) {
  const context = await web.launch();
  try {
    const page = await web.firstPage(context);
    let best = Infinity;
    for (let i = 0; i < ROUNDS; i++) {
      await page.goto(`${url}index.html?bench&frames=${FRAMES}`);
      await web.until(page, () => Boolean(document.documentElement.dataset.bench), null, 'the measurement');
      const result = JSON.parse(await page.evaluate(() => document.documentElement.dataset.bench));
      best = Math.min(best, 1000 * result.msPerFrame);
    }
    return best;
  } finally {
    await context.close();
  }
}

// A whole run of the native runner less one of no frames: the frames alone.
function nativeMicroseconds(runner) {
  const dir = web.scratch('bench');
  fs.writeFileSync(path.join(dir, 'script.txt'), SCRIPT);
  const time = (frames) => {
    let best = Infinity;
    for (let i = 0; i < ROUNDS; i++) {
      fs.rmSync(path.join(dir, 'data'), {recursive: true, force: true});
      const start = process.hrtime.bigint();
      execFileSync(runner, ['--script', 'script.txt', '--frames', String(frames), '--data-dir', 'data'], {cwd: dir});
      best = Math.min(best, Number(process.hrtime.bigint() - start) / 1000);
    }
    return best;
  };
  return (time(FRAMES) - time(0)) / FRAMES;
}

(async () => {
  const server = await web.serve();
  try {
    const wasm = await wasmMicroseconds(server.url);
    const native = nativeMicroseconds(process.env.TALVEN_HEADLESS);
    console.log(`${FRAMES} frames of the attract sequence and the demo play, the best of ${ROUNDS} rounds:`);
    console.log(`  wasm in Chromium:        ${wasm.toFixed(1)} µs a frame`);
    console.log(`  native talven-headless:  ${native.toFixed(1)} µs a frame`);
    console.log(`  wasm / native:           ${(wasm / native).toFixed(2)}`);
  } finally {
    await server.stop();
  }
})().catch((error) => {
  console.error(`web_bench: ${error.message}`);
  process.exit(1);
});
