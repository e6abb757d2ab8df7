// The host pause on the page: Escape, P, a hidden page and a lost focus each start it and show
// the game's overlay; EXIT on the overlay ends the game with a message, and a tap starts it again.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');
const {Play} = require('./play.js');

let server;
let context;
before(async () => {
  server = await web.serve();
  context = await web.launch();
});
after(async () => {
  await context?.close();
  server?.stop();
});

// Headless chromium keeps every page visible and focused, so the page is told as a browser
// tells it: the visibility changes and the event follows, or the window loses the focus.
const CAUSES = [
  {name: 'Escape', start: (page) => page.keyboard.press('Escape')},
  {name: 'P', start: (page) => page.keyboard.press('p')},
  {
    name: 'a hidden page',
    writesBack: true, // a page that may be closed next stores its files at once
    start: (page) => page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }),
  },
  {name: 'a lost focus', start: (page) => page.evaluate(() => window.dispatchEvent(new Event('blur')))},
];

const RESUME = [120, 150];
const EXIT = [120, 198];

for (const cause of CAUSES) {
  test(`${cause.name} pauses the game and shows the overlay`, async () => {
    const page = await context.newPage();
    const play = new Play(page);
    await play.open(server.url);
    await play.run(20);
    await play.pause(cause.start);
    assert.equal((await web.state(page)).paused, true);
    if (cause.writesBack) {
      await web.until(page, () => window.talven.state().writes === 1, null, 'the files written back');
    } else {
      assert.equal((await web.state(page)).writes, 0, 'nothing to write back');
    }
    await play.run(5);
    const native = web.nativeRun(await play.script());
    web.assertSamePicture(await web.pagePixels(page), native.rgb.bytes, 'the pause overlay');
    await play.tap(...RESUME);
    assert.equal((await web.state(page)).paused, false, 'RESUME ends the pause');
    await page.close();
  });
}

test('EXIT ends the game with a message, and a tap starts it again', async () => {
  const page = await context.newPage();
  const play = new Play(page);
  await play.open(server.url);
  await play.run(20);
  await play.pause((p) => p.keyboard.press('Escape'));
  await play.run(10);
  await play.tap(...EXIT);
  const ended = await web.state(page);
  assert.equal(ended.ended, true);
  assert.equal(await page.locator('#ended').isVisible(), true);
  const native = web.nativeRun(await play.script());
  assert.match(native.line, / \(the game ended\), /);
  assert.equal(ended.frames, Number(native.line.match(/^(\d+)/)[1]), 'the frame the game ended on');

  const reloaded = page.waitForEvent('load');
  await web.tap(page, 120, 160);
  await reloaded;
  await web.until(page, () => document.documentElement.dataset.ready === 'play', null, 'the new game');
  const again = await web.state(page);
  assert.equal(again.ended, false);
  assert.equal(again.scene, 0, 'the new game starts at the sound choice');
  assert.equal(await page.locator('#ended').isVisible(), false);
  await page.close();
});
