// The frame time of both wasm builds in Chromium beside the native one for the same frames: the
// page's ?bench mode, with SIMD and with ?nosimd, against talven-headless, all recording and
// hashing every host call. Run by tools/web_bench.sh, which builds them.
'use strict';
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const web = require('../tests/web/support.js');

const FRAMES = 6000; // the sound choice, the logo, the title and the demo play, over and over
const SCRIPT = '20 up\ntap 143 176\n';
const ROUNDS = 5;    // the best of several rounds, on either side

// The best frame time of the wasm the page loads with these extra query parameters; fails if it
// loaded another build than the one asked for.
async function wasmMicroseconds(url, query, wasm) {
  const context = await web.launch();
  try {
    const page = await web.firstPage(context);
    let best = Infinity;
    for (let i = 0; i < ROUNDS; i++) {
      await page.goto(`${url}index.html?bench&frames=${FRAMES}${query}`);
      await web.until(page, () => Boolean(document.documentElement.dataset.bench), null, 'the measurement');
      const result = JSON.parse(await page.evaluate(() => document.documentElement.dataset.bench));
      if (result.wasm !== wasm) throw new Error(`the page loaded ${result.wasm}, not ${wasm}`);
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
    const simd = await wasmMicroseconds(server.url, '', 'talven-simd.wasm');
    const plain = await wasmMicroseconds(server.url, '&nosimd', 'talven.wasm');
    const native = nativeMicroseconds(process.env.TALVEN_HEADLESS);
    console.log(`${FRAMES} frames of the attract sequence and the demo play, the best of ${ROUNDS} rounds:`);
    console.log(`  wasm with SIMD in Chromium:  ${simd.toFixed(1)} µs a frame (${(simd / native).toFixed(2)} × native)`);
    console.log(`  plain wasm in Chromium:      ${plain.toFixed(1)} µs a frame (${(plain / native).toFixed(2)} × native)`);
    console.log(`  native talven-headless:      ${native.toFixed(1)} µs a frame`);
  } finally {
    await server.stop();
  }
})().catch((error) => {
  console.error(`web_bench: ${error.message}`);
  process.exit(1);
});
