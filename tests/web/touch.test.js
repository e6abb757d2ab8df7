// Fingers on the page: the first one down is the touch, moves follow it through the scale, and
// one that is cancelled, leaves the page or loses its capture counts as lifted, never stuck down.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');
const {Play} = require('./play.js');

let server;
let context;
before(async () => {
  server = await web.serve();
  context = await web.launch(undefined, {hasTouch: true});
});
after(async () => {
  await context?.close();
  server?.stop();
});

// A page with its clock stopped and a touch screen to send fingers through.
async function touchPage() {
  const page = await context.newPage();
  const play = new Play(page);
  await play.open(server.url);
  await play.run(20);
  const cdp = await context.newCDPSession(page);
  const finger = async (type, points) => cdp.send('Input.dispatchTouchEvent', {
    type,
    touchPoints: await Promise.all(points.map(async ([x, y, id]) => {
      const [px, py] = await web.screenPoint(page, x, y);
      return {x: px, y: py, id};
    })),
  });
  return {page, play, finger};
}

const ENDINGS = [
  {name: 'is cancelled', end: ({finger}) => finger('touchCancel', [])},
  {
    name: 'leaves the page',
    end: ({page}) => page.evaluate(() => document.getElementById('stage').dispatchEvent(
      new PointerEvent('pointerleave', {pointerId: window.talven.state().pointer, pointerType: 'touch'}))),
  },
  {
    // The loss reaches the page with the finger's next event.
    name: 'loses its capture',
    end: async ({page, finger}) => {
      await page.evaluate(() => document.getElementById('stage').releasePointerCapture(window.talven.state().pointer));
      await finger('touchMove', [[62, 202, 1]]);
    },
  },
];

for (const ending of ENDINGS) {
  test(`a finger that ${ending.name} is lifted`, async () => {
    const t = await touchPage();
    await t.finger('touchStart', [[60, 200, 1]]);
    await t.finger('touchMove', [[61, 201, 1]]);
    await t.play.run(3);
    assert.equal((await web.state(t.page)).touch, true, 'the finger is down');
    await ending.end(t);
    await web.until(t.page, () => !window.talven.state().touch, null, 'the finger to be lifted');
    await t.play.run(3);
    assert.equal((await web.state(t.page)).touch, false, 'and stays lifted');
    await t.page.close();
  });
}

test('a second finger is not the touch, and the first one lifting releases it', async () => {
  const t = await touchPage();
  await t.finger('touchStart', [[60, 200, 1]]);
  await t.finger('touchStart', [[60, 200, 1], [180, 100, 2]]);
  await t.finger('touchMove', [[60, 200, 1]]); // the second lifts, the first stays
  await t.play.run(2);
  assert.equal((await web.state(t.page)).touch, true, 'the first finger is still down');
  await t.finger('touchEnd', []);
  assert.equal((await web.state(t.page)).touch, false);
  await t.page.close();
});

test('a finger tapping the sound choice plays as a click does', async () => {
  const t = await touchPage();
  const at = await t.play.frames();
  await t.finger('touchStart', [[143, 176, 1]]);
  await t.finger('touchEnd', []);
  await t.play.run(2);
  const script = `${at} up\ntap 143 176\n`;
  await t.play.runUntil((s) => s.scene !== 0, 10, 'the sound choice to be made');
  const state = await web.state(t.page);
  const native = web.nativeRun(script, state.frames);
  assert.match(native.line, new RegExp(`, scene ${state.scene}, `));
  web.assertSamePicture(await web.pagePixels(t.page), native.rgb.bytes, 'the picture after the tap');
  await t.page.close();
});
