// The page as a player meets it: clicks on the canvas through the sound choice into the menu and
// a game, with sound running after the first one; screenshots of the menu and the battle match
// talven-headless on the same taps, frame for frame.
'use strict';
const {test, after} = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const web = require('./support.js');
const {Play} = require('./play.js');

const {SCENE} = web;

let server;
let context;
after(async () => {
  await context?.close();
  server?.stop();
});

// The screenshot's picture and the scene and scores against the native run of the same taps.
async function assertLikeNative(play, shot, what) {
  const native = web.nativeRun(await play.script());
  const state = await web.state(play.page);
  assert.match(native.line, new RegExp(`^${state.frames} frames, scene ${state.scene}, score ${state.score}, ` +
    `hiscore ${state.hiscore}, `), `${what}: the page at ${JSON.stringify(state)} after\n${await play.script()}native: ${native.line}`);
  web.assertSamePicture(await web.screenshotPicture(play.page, shot), native.rgb.bytes, what);
}

test('clicks go through the sound choice into the menu and start a game', async () => {
  server = await web.serve();
  context = await web.launch();
  const page = await web.firstPage(context);
  const shots = web.scratch('shots');
  const play = new Play(page);
  await play.open(server.url);

  await play.run(20);
  assert.equal((await web.state(page)).audio, 'none', 'no sound before the first gesture');
  await play.tap(143, 176); // sound ON
  await web.until(page, () => window.talven.state().audio === 'running' &&
    window.talven.state().audioPath === 'worklet', null, 'the sound to run through the audio worklet');

  await play.skipToMenu();
  await assertLikeNative(play, path.join(shots, 'menu.png'), 'the menu');

  await play.startGame();
  await play.run(120);
  await assertLikeNative(play, path.join(shots, 'battle.png'), 'the battle');
  assert.equal((await web.state(page)).audio, 'running', 'the sound still runs in the battle');
});

// Where the browser has no audio worklet, a script processor plays the same samples.
test('without an audio worklet the sound runs through a script processor', async () => {
  server ??= await web.serve();
  const fallback = await web.launch();
  try {
    await fallback.addInitScript(() => {
      delete window.AudioWorkletNode;
    });
    const page = await web.firstPage(fallback);
    const play = new Play(page);
    await play.open(server.url);
    await play.run(20);
    await play.tap(143, 176);
    await web.until(page, () => window.talven.state().audio === 'running' &&
      window.talven.state().audioPath === 'script-processor', null, 'the sound to run through a script processor');
    await play.runUntil((s) => s.scene === SCENE.LOGO, 400, 'logo');
  } finally {
    await fallback.close();
  }
});
