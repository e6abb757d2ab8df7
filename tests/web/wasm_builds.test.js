// The two wasm builds: Chromium has WebAssembly SIMD and gets the SIMD build, ?nosimd makes the
// page load the plain one, and either gives talven-headless's summary and pixels.
'use strict';
const {test, after} = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');

const START = '20 up\ntap 143 176\n';
const GAME = `${START}200 up\ntap 120 100\n60 up\ntap 120 165\n200 up\n`;
const CHARGES = 'tap 120 40\n18 up\n'.repeat(20);
const SCRIPTS = [
  {name: 'the logo, title and demo play', script: START, frames: 1500},
  {name: 'a battle steered across the screen', script: `${GAME}300 drag 20 40 220 40\n`},
  {name: 'a battle to its end and the ranking it enters', script: `${GAME}${CHARGES}100 up\n`, frames: 806},
];
const BUILDS = [
  {query: 'test', wasm: 'talven-simd.wasm', copyPath: 'wasm-simd'},
  {query: 'test&nosimd', wasm: 'talven.wasm', copyPath: 'plain'},
];

let server;
const contexts = [];
after(async () => {
  for (const context of contexts) await context.close();
  await server?.stop();
});

for (const build of BUILDS) {
  test(`index.html?${build.query} loads ${build.wasm} and plays as the native runner`, async () => {
    server ??= await web.serve();
    const context = await web.launch();
    contexts.push(context);
    const page = await web.firstPage(context);
    const fetched = [];
    page.on('request', (request) => {
      const name = new URL(request.url()).pathname.split('/').pop();
      if (name.endsWith('.wasm')) fetched.push(name);
    });
    await page.clock.setFixedTime(new Date(web.CLOCK));
    await page.goto(`${server.url}index.html?${build.query}`);
    await web.until(page, () => document.documentElement.dataset.ready === 'test', null, 'the test mode');
    for (const s of SCRIPTS) {
      const native = web.nativeRun(s.script, s.frames);
      const result = await page.evaluate(([script, frames]) => window.talven.run(script, frames), [s.script, s.frames]);
      assert.equal(result.wasm, build.wasm, s.name);
      assert.equal(result.copyPath, build.copyPath, s.name);
      assert.equal(web.summaryLine(result), native.line, s.name);
      web.assertSamePicture(await web.pagePixels(page), native.rgb.bytes, s.name);
    }
    assert.ok(fetched.length > 0, 'the page fetched a wasm');
    assert.deepEqual([...new Set(fetched)], [build.wasm], 'the page fetched one wasm build only');
  });
}
