// A battle played in the page is recorded as a replay (and, not joined to the world ranking, sent
// nowhere) that talven-headless plays to the same end, and ?replay= plays it in the page: to the
// recorded score at 16×, paused, and seeking back and forth through its snapshots to the native
// runner's pictures. A file that cannot be had or is no replay is refused with its reason.
'use strict';
const {test, after} = require('node:test');
const assert = require('node:assert/strict');
const {spawnSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const web = require('./support.js');
const {Play} = require('./play.js');

let server;
let context;
after(async () => {
  await context?.close();
  server?.stop();
});

// Frames until the battle is over, in steps, with a charge dropped now and then across the sea.
function native(replayFile, dir, args = []) {
  return spawnSync(process.env.TALVEN_HEADLESS, ['--replay', replayFile, ...args],
    {cwd: dir, env: web.nativeEnv(dir), encoding: 'utf8'});
}

async function watchUntil(page, check, what) {
  await web.until(page, check, null, what);
}

test('a battle in the page is a replay that plays to the same end natively and in replay mode', async () => {
  const site = web.scratch('site');
  fs.cpSync(process.env.TALVEN_SITE, site, {recursive: true});
  server = await web.serve(site);
  context = await web.launch();
  const page = await web.firstPage(context);
  const asked = [];
  page.on('request', (request) => {
    if (new URL(request.url()).pathname.startsWith('/api/')) asked.push(request.url());
  });
  const play = new Play(page);
  await play.open(server.url);
  await play.chooseSound(97); // sound OFF
  await play.skipToMenu();
  await play.startGame();
  const ended = await play.battleToEnd([40, 200, 120, 80, 160]);
  await play.run(2);
  const bytes = Buffer.from(await page.evaluate(() => Array.from(window.talven.lastReplay() ?? [])));
  assert.ok(bytes.length > 60, 'the finished battle left a replay');
  fs.writeFileSync(path.join(site, 'battle.replay'), bytes);
  // Not joined to the world ranking: the battle was recorded, but nothing was sent anywhere.
  assert.deepEqual(asked, []);
  assert.equal((await web.state(page)).ranking.joined, null);

  // The native runner plays it to the page's score.
  const dir = web.scratch('native');
  const whole = native(path.join(site, 'battle.replay'), dir);
  assert.equal(whole.status, 0, `talven-headless refused the page's replay: ${whole.stderr}`);
  const frames = Number(whole.stdout.match(/^(\d+) frames/)[1]);
  assert.ok(frames > 200, `a battle of ${frames} frames is too short to seek through`);
  assert.match(whole.stdout, new RegExp(`score ${ended.score}\\b`), whole.stdout);

  // Replay mode, at 16×, to the same end.
  const watcher = await context.newPage();
  await watcher.clock.install({time: new Date(web.CLOCK)});
  await watcher.clock.pauseAt(new Date(new Date(web.CLOCK).getTime() + 1000));
  await watcher.goto(`${server.url}?replay=battle.replay`);
  await watchUntil(watcher, () => document.documentElement.dataset.ready === 'replay', 'replay mode');
  let state = await watcher.evaluate(() => window.talven.state());
  assert.equal(state.length, frames, 'the page reads the replay the native runner plays');
  assert.equal(state.at, 0);

  await watcher.click('#watch-play'); // pause
  await watcher.clock.runFor(500);
  assert.equal((await watcher.evaluate(() => window.talven.state())).at, 0, 'paused, no frame runs');
  await watcher.click('#watch-play');
  await watcher.click('#watch-x16');
  for (let i = 0; i < 200 && (await watcher.evaluate(() => window.talven.state().matched)) < 0; i++) {
    await watcher.clock.runFor(1000);
  }
  state = await watcher.evaluate(() => window.talven.state());
  assert.equal(state.matched, 1, `the replay did not end as recorded: ${JSON.stringify(state)}`);
  assert.equal(state.at, frames);
  assert.equal(state.score, ended.score);
  assert.equal(state.recordedScore, ended.score);

  // Seeking: back to a frame between snapshots, then to the end, each as the native runner draws it.
  const pictureAt = async (frame) => {
    await watcher.evaluate((f) => window.talven.seek(f), frame);
    assert.equal((await watcher.evaluate(() => window.talven.state())).at, frame, `seek to ${frame}`);
    const base64 = await watcher.evaluate(() => {
      const px = window.talven.pixels();
      let text = '';
      for (let i = 0; i < px.length; i += 0x8000) text += String.fromCharCode.apply(null, px.subarray(i, i + 0x8000));
      return btoa(text);
    });
    return Buffer.from(base64, 'base64');
  };
  const shot = (frame) => {
    const png = path.join(dir, `at-${frame}.png`);
    const run = native(path.join(site, 'battle.replay'), dir, ['--png', `${frame - 1}:${png}`]);
    assert.equal(run.status, 0, run.stderr);
    return web.pngRgb(png).bytes;
  };
  const middle = Math.floor(frames / 2) + 7; // between two snapshots, a second apart
  web.assertSamePicture(await pictureAt(middle), shot(middle), `seeking back to frame ${middle}`);
  web.assertSamePicture(await pictureAt(1), shot(1), 'seeking back to the first frame');
  web.assertSamePicture(await pictureAt(frames), shot(frames), 'seeking on to the end');
  assert.equal((await watcher.evaluate(() => window.talven.state())).matched, 1);
});

test('replay mode refuses a missing, foreign or damaged file with its reason', async () => {
  const site = web.scratch('site-bad');
  fs.cpSync(process.env.TALVEN_SITE, site, {recursive: true});
  const foreign = fs.readFileSync(path.join(process.env.TALVEN_SITE, 'talven.wasm')).subarray(0, 64);
  fs.writeFileSync(path.join(site, 'foreign.replay'), foreign);
  // A replay's magic and format, then nothing that adds up.
  fs.writeFileSync(path.join(site, 'cut.replay'), Buffer.from('TLVRPLAY\x01\x00\x05', 'latin1'));
  const bad = await web.serve(site);
  const browser = await web.launch();
  try {
    const cases = [
      {file: 'missing.replay', says: /could not be fetched: the server answered 404/},
      {file: 'foreign.replay', says: /not a replay this game can play: not a replay file/},
      {file: 'cut.replay', says: /not a replay this game can play: .*(cut short|damaged)/},
    ];
    for (const c of cases) {
      const page = await browser.newPage();
      await page.goto(`${bad.url}?replay=${c.file}`);
      await web.until(page, () => document.documentElement.dataset.ready === 'replay-failed', null, c.file);
      assert.match(await page.textContent('#notice'), c.says, c.file);
      assert.equal(await page.isHidden('#watch'), true, `${c.file}: no controls for a replay that is not there`);
      await page.close();
    }
  } finally {
    await browser.close();
    await bad.stop();
  }
});
