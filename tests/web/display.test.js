// The picture on the page: the largest whole scale in device pixels, the aspect kept where none fits
// or on a portrait phone, centred and sharp; a page that never scrolls, zooms or selects; full
// screen on the button and F11; F12 downloads the shown frame as a PNG.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const web = require('./support.js');
const {Play} = require('./play.js');

let server;
before(async () => {
  server = await web.serve();
});
after(async () => {
  await server?.stop();
});

// The canvas's place in CSS pixels for each kind of screen.
const SCREENS = [
  {name: 'a desktop window', viewport: [720, 720], ratio: 1, want: [120, 40, 480, 640]},
  {name: 'a tall desktop window', viewport: [1000, 1400], ratio: 1, want: [20, 60, 960, 1280]},
  {name: 'a window on a screen of two device pixels to one', viewport: [600, 600], ratio: 2,
    want: [120, 60, 360, 480]},
  {name: 'a window too small for the picture', viewport: [200, 200], ratio: 1, want: [25, 0, 150, 200]},
  {name: 'a portrait phone', viewport: [390, 844], ratio: 3, touch: true, want: [0, 162, 390, 520]},
];

for (const screen of SCREENS) {
  test(`the picture on ${screen.name}`, async () => {
    const [width, height] = screen.viewport;
    const context = await web.launch(undefined, {
      viewport: {width, height}, deviceScaleFactor: screen.ratio,
      hasTouch: Boolean(screen.touch), isMobile: Boolean(screen.touch),
    });
    try {
      const page = await web.firstPage(context);
      await web.openGame(page, server.url);
      const box = await page.locator('#screen').boundingBox();
      assert.deepEqual([box.x, box.y, box.width, box.height], screen.want);
      const page_ = await page.evaluate(() => ({
        scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
        body: ['touchAction', 'overscrollBehavior', 'userSelect', 'overflow'].map((k) => getComputedStyle(document.body)[k]),
        rendering: getComputedStyle(document.getElementById('screen')).imageRendering,
        viewport: document.querySelector('meta[name=viewport]').content,
      }));
      assert.equal(page_.scrolls, false, 'the page does not scroll');
      assert.deepEqual(page_.body, ['none', 'none', 'none', 'hidden']);
      assert.equal(page_.rendering, 'pixelated');
      assert.match(page_.viewport, /user-scalable=no/);
      assert.match(page_.viewport, /maximum-scale=1/);
    } finally {
      await context.close();
    }
  });
}

test('full screen on the button and F11, and F12 downloads the shown frame', async () => {
  const context = await web.launch(undefined, {acceptDownloads: true});
  try {
    const page = await web.firstPage(context);
    const play = new Play(page);
    await play.open(server.url);
    await play.run(20);

    await page.click('#fullscreen');
    await web.until(page, () => document.fullscreenElement !== null, null, 'full screen');
    await page.keyboard.press('F11');
    await web.until(page, () => document.fullscreenElement === null, null, 'full screen to end');
    await page.keyboard.press('F11');
    await web.until(page, () => document.fullscreenElement !== null, null, 'full screen again');

    const downloaded = page.waitForEvent('download');
    await page.keyboard.press('F12');
    const download = await downloaded;
    assert.match(download.suggestedFilename(), /^talven-20260314-\d{6}\.png$/);
    const file = path.join(web.scratch('download'), download.suggestedFilename());
    await download.saveAs(file);
    const png = web.pngRgb(file);
    assert.deepEqual([png.width, png.height], [web.W, web.H]);
    web.assertSamePicture(await web.pagePixels(page), png.bytes, 'the downloaded screenshot');
  } finally {
    await context.close();
  }
});
