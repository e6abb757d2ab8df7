// The page's test mode against talven-headless: the same scripts give the same summary and the
// same last picture in Chromium as in the native runner.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');

const START = '20 up\ntap 143 176\n';               // the sound choice: ON
const TO_MENU = `${START}200 up\ntap 120 100\n60 up\n`; // the attract skip into the menu
const GAME = `${TO_MENU}tap 120 165\n200 up\n`;     // GAME START, the get-ready wipe, the battle
const CHARGES = 'tap 120 40\n18 up\n'.repeat(20);   // depth charges under the ship until it sinks

const CASES = [
  {name: 'the sound choice', script: '20 up\n'},
  {name: 'the sound choice, then the logo, title and demo play', script: START, frames: 1500},
  {name: 'a battle steered across the screen', script: `${GAME}300 drag 20 40 220 40\n`},
  {name: 'a battle to its end and the ranking it enters', script: `${GAME}${CHARGES}100 up\n`, frames: 806},
  {name: 'the local ranking from the menu', script: `${TO_MENU}tap 120 205\n120 up\n`},
  {name: 'the pause overlay and its EXIT', script: '20 up\npause\n10 up\ntap 120 198\n10 up\n'},
];

let server;
let context;
let page;

before(async () => {
  server = await web.serve();
  context = await web.launch();
  page = await web.firstPage(context);
  await page.clock.setFixedTime(new Date(web.CLOCK));
  await page.goto(`${server.url}index.html?test`);
  await web.until(page, () => document.documentElement.dataset.ready === 'test', null, 'the test mode');
});

after(async () => {
  await context?.close();
  server?.stop();
});

for (const c of CASES) {
  test(c.name, async () => {
    const native = web.nativeRun(c.script, c.frames);
    const result = await page.evaluate(([s, f]) => window.talven.run(s, f), [c.script, c.frames]);
    assert.match(result.calls, /^[0-9a-f]{16}$/);
    assert.equal(web.summaryLine(result), native.line);
    web.assertSamePicture(await web.pagePixels(page), native.rgb.bytes, c.name);
  });
}

// A run's saved ranking stays out of the next run, as each native run has its own data folder.
test('every run starts afresh: a finished game run twice gives the native summary twice', async () => {
  const script = `${GAME}${CHARGES}100 up\n`;
  const native = web.nativeRun(script, 806);
  for (let i = 0; i < 2; i++) {
    const result = await page.evaluate((s) => window.talven.run(s, 806), script);
    assert.equal(web.summaryLine(result), native.line, `run ${i + 1}`);
  }
});

test('a bad script is refused with the line that is wrong', async () => {
  const message = await page.evaluate(() => window.talven.run('20 up\n3 jump\n').then(() => 'accepted', (e) => e.message));
  assert.match(message, /^script:2: unknown action 'jump'/);
});
