// Saved files in the browser: a game's score is still there after a reload and after the browser
// restarts; with IndexedDB missing or refused the game plays on and says once that nothing is kept.
'use strict';
const {test, after} = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const web = require('./support.js');
const {Play} = require('./play.js');

const {SCENE} = web;

let server;
const contexts = [];
after(async () => {
  for (const context of contexts) await context.close().catch(() => {});
  server?.stop();
});

async function launch(profile, options) {
  const context = await web.launch(profile, options);
  contexts.push(context);
  return context;
}

test('a score survives a reload and a browser restart', async () => {
  server = await web.serve();
  const profile = web.scratch('profile');
  let context = await launch(profile);
  let page = await web.firstPage(context);
  const play = new Play(page);
  await play.open(server.url);
  await play.chooseSound(143);
  await play.skipToMenu();
  await play.startGame();
  for (let i = 0; i < 20; i++) { // depth charges under the ship until it sinks
    await play.tap(120, 40);
    await play.run(18);
  }
  const battle = await web.state(page);
  assert.equal(battle.writes, 0, 'nothing written back while the files stay as they are');
  const ended = await play.runUntil((s) => s.scene === SCENE.RESULT, 1200, 'the ranking after the game');
  const native = web.nativeRun(await play.script());
  assert.match(native.line, new RegExp(`, score ${ended.score}, hiscore ${ended.hiscore}, `));
  assert.ok(ended.hiscore > 0, `the game scored: ${native.line}`);
  web.assertSamePicture(await web.screenshotPicture(page, path.join(web.scratch('shot'), 'ranking.png')),
    native.rgb.bytes, 'the ranking with the new score');
  await page.evaluate(() => window.talven.settled());
  assert.equal((await web.state(page)).writes, 1, 'one write-back for the frame that entered the score');

  await page.reload();
  await web.until(page, () => document.documentElement.dataset.ready === 'play', null, 'the reloaded game');
  assert.equal((await web.state(page)).hiscore, ended.hiscore, 'the high score after a reload');

  await context.close();
  context = await launch(profile);
  page = await web.firstPage(context);
  await web.openGame(page, server.url);
  assert.equal((await web.state(page)).hiscore, ended.hiscore, 'the high score after the browser restarted');
});

const BLOCKED = [
  {name: 'no IndexedDB at all', init: () => Object.defineProperty(window, 'indexedDB', {value: undefined})},
  {
    name: 'IndexedDB refusing to open',
    init: () => {
      IDBFactory.prototype.open = () => { throw new DOMException('refused', 'SecurityError'); };
    },
  },
];

for (const blocked of BLOCKED) {
  test(`with ${blocked.name} the game still plays and says scores are not kept`, async () => {
    server ??= await web.serve();
    const context = await launch();
    await context.addInitScript(blocked.init);
    const page = await web.firstPage(context);
    const play = new Play(page);
    await play.open(server.url);
    assert.equal((await web.state(page)).storage, false);
    const notice = page.locator('#notice');
    assert.equal(await notice.isVisible(), true);
    assert.match(await notice.textContent(), /scores and settings will not be kept/);
    await play.chooseSound(143);
    await play.runUntil((s) => s.scene === SCENE.LOGO, 400, 'logo');
    const native = web.nativeRun(await play.script());
    web.assertSamePicture(await web.pagePixels(page), native.rgb.bytes, 'the logo without storage');
  });
}
