// What the browser tests share: the site served on 127.0.0.1, Debian's chromium in a fresh
// profile, taps on the game's screen, the native runner to compare with, and waiting by polling.
'use strict';
const assert = require('node:assert/strict');
const {spawn, execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {chromium} = require('playwright-core');

const SITE = process.env.TALVEN_SITE;
const HEADLESS = process.env.TALVEN_HEADLESS;
const PNG_RGB = process.env.TALVEN_PNG_RGB;
const SERVER = path.join(__dirname, '..', '..', 'runtime', 'web', 'serve.js');
const CHROMIUM = process.env.TALVEN_CHROMIUM || '/usr/bin/chromium';
const W = 240;
const H = 320;
const WAIT_MS = 30000;      // generous: a slow machine still gets there
// The fixed day the browser and the native runner both see: the ranking shows its dates.
const CLOCK = '2026-03-14T12:00:00Z';
// The game's scene numbers the tests wait for (game/state/scene_id.h).
const SCENE = {SOUND_SELECT: 0, LOGO: 2, MENU: 6, BATTLE: 8, RESULT: 10};
const NATIVE_DAY = '2026-03-14 12:00:00';

// What is undone when the process ends: scratch folders removed, servers stopped.
const cleanups = [];
process.on('exit', () => cleanups.forEach((undo) => undo()));

// A scratch folder under TMPDIR, removed when the process ends.
function scratch(name) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `talven-web-${name}-`));
  cleanups.push(() => fs.rmSync(dir, {recursive: true, force: true}));
  return dir;
}

// The site on 127.0.0.1 (a free port unless one is given); resolves to {url, port, stop}.
function serve(site = SITE, port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [SERVER, site, String(port)], {stdio: ['ignore', 'pipe', 'inherit']});
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = out.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (found) resolve({url: found[0], port: Number(found[1]), stop: () => stopServer(server)});
    });
    server.on('exit', (code) => reject(new Error(`the server stopped (${code}): ${out}`)));
    cleanups.push(() => server.kill());
  });
}

// Resolves once the server has gone, so its port is free again.
function stopServer(server) {
  if (server.exitCode !== null || server.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    server.removeAllListeners('exit');
    server.on('exit', () => resolve());
    server.kill();
  });
}

const BROWSER_ARGS = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=user-gesture-required'];

// Chromium with its own profile folder (kept across launches given the same folder), its own
// HOME, and a fixed time zone and locale.
async function launch(profile = scratch('profile'), options = {}) {
  const home = scratch('home');
  return chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: BROWSER_ARGS,
    env: {...process.env, HOME: home, XDG_CONFIG_HOME: home, XDG_CACHE_HOME: home, TZ: 'UTC', LANG: 'C.UTF-8'},
    timezoneId: 'UTC',
    locale: 'en-US',
    viewport: {width: 720, height: 720},
    ...options,
  });
}

async function firstPage(context) {
  const page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  return page;
}

// Polls check() in the page until it is true; fails with what it last saw.
async function until(page, check, arg, what) {
  try {
    await page.waitForFunction(check, arg, {timeout: WAIT_MS, polling: 20});
  } catch (error) {
    const state = await page.evaluate(() => window.talven && window.talven.state && window.talven.state());
    throw new Error(`waited in vain for ${what}; the game was at ${JSON.stringify(state)}`);
  }
}

async function openGame(page, url) {
  await page.goto(url);
  await until(page, () => document.documentElement.dataset.ready === 'play', null, 'the game to start');
}

const state = (page) => page.evaluate(() => window.talven.state());

async function untilScene(page, scene) {
  await until(page, (want) => window.talven.state().scene === want, scene, `scene ${scene}`);
}

// A screen pixel's centre in page coordinates.
async function screenPoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  return [box.x + (x + 0.5) * box.width / W, box.y + (y + 0.5) * box.height / H];
}

async function tap(page, x, y) {
  const [px, py] = await screenPoint(page, x, y);
  await page.mouse.click(px, py);
}

// The page's last drawn frame as RGBA bytes.
async function pagePixels(page) {
  const base64 = await page.evaluate(() => {
    const bytes = window.talven.pixels();
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// talven-headless on a script in an empty data folder, on the fixed day: its summary line and
// the picture after its last frame as RGB bytes.
function nativeRun(script, frames) {
  const dir = scratch('native');
  fs.writeFileSync(path.join(dir, 'script.txt'), script);
  const frameArgs = frames === undefined ? [] : ['--frames', String(frames)];
  // The picture of the last frame needs the frame count first.
  const plain = execFileSync('faketime', [NATIVE_DAY, HEADLESS, '--script', 'script.txt',
    '--data-dir', 'probe', ...frameArgs], {cwd: dir, env: nativeEnv(dir), encoding: 'utf8'});
  const ran = Number(plain.match(/^(\d+) frames/)[1]);
  const line = execFileSync('faketime', [NATIVE_DAY, HEADLESS, '--script', 'script.txt',
    '--data-dir', 'data', '--png', `${ran - 1}:last.png`, ...frameArgs],
    {cwd: dir, env: nativeEnv(dir), encoding: 'utf8'}).trim();
  return {line, rgb: pngRgb(path.join(dir, 'last.png'))};
}

// The native runner's own fixed day: a faked clock the whole suite may run under (libfaketime's
// variables) is left out, since faketime inside faketime does not give the day asked for.
function nativeEnv(dir) {
  const env = {...process.env, HOME: dir, TZ: 'UTC', LC_ALL: 'C'};
  for (const name of Object.keys(env)) {
    if (name.startsWith('FAKETIME')) delete env[name];
  }
  if (/faketime/.test(env.LD_PRELOAD ?? '')) delete env.LD_PRELOAD;
  return env;
}

// A PNG file's pixels as RGB bytes, decoded by libpng in a small native helper.
function pngRgb(file) {
  const rgb = execFileSync(PNG_RGB, [file], {maxBuffer: 64 << 20});
  return {width: rgb.readUInt32BE(0), height: rgb.readUInt32BE(4), bytes: rgb.subarray(8)};
}

// The summary line talven-headless prints, from the fields the page returns.
function summaryLine(r) {
  return `${r.frames} frames${r.ended ? ' (the game ended)' : ''}, scene ${r.scene}, score ${r.score}, ` +
         `hiscore ${r.hiscore}, calls ${r.calls}`;
}

// RGBA from the page against RGB of the same 240 x 320 picture; names the first pixel that differs.
function assertSamePicture(rgba, rgb, what) {
  assert.equal(rgba.length, W * H * 4, `${what}: the page's picture has the wrong size`);
  assert.equal(rgb.length, W * H * 3, `${what}: the native picture has the wrong size`);
  for (let i = 0; i < W * H; i++) {
    const page = [rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]];
    const want = [rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255];
    if (page.some((v, k) => v !== want[k])) {
      assert.fail(`${what}: pixel (${i % W}, ${Math.floor(i / W)}) is ${page} in the page, ${want} natively`);
    }
  }
}

// The picture of a page screenshot's canvas, one sample at the centre of each screen pixel.
async function screenshotPicture(page, file) {
  await page.screenshot({path: file});
  const shot = pngRgb(file);
  const box = await page.locator('#screen').boundingBox();
  const rgba = Buffer.alloc(W * H * 4);
  for (let y = 0; y < H; y++) {
    for (let x = 0; x < W; x++) {
      const sx = Math.floor(box.x + (x + 0.5) * box.width / W);
      const sy = Math.floor(box.y + (y + 0.5) * box.height / H);
      const from = 3 * (sy * shot.width + sx);
      const to = 4 * (y * W + x);
      shot.bytes.copy(rgba, to, from, from + 3);
      rgba[to + 3] = 255;
    }
  }
  return rgba;
}

module.exports = {
  W, H, CLOCK, SCENE, scratch, serve, launch, firstPage, until, openGame, state, untilScene, screenPoint, tap,
  pagePixels, nativeRun, nativeEnv, pngRgb, summaryLine, assertSamePicture, screenshotPicture,
};
