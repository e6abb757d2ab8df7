// The site offline and installable: after one visit the game loads with the server gone, a new
// build's cache replaces the old one whole, and the manifest names what a phone needs to install it.
'use strict';
const {test, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const web = require('./support.js');

const STAMP = path.join(__dirname, '..', '..', 'runtime', 'web', 'stamp_worker.cmake');
const TEMPLATE = path.join(__dirname, '..', '..', 'runtime', 'web', 'site', 'sw.js.in');

let server;
let context;
after(async () => {
  await context?.close();
  await server?.stop();
});

// The cache name a site's service worker uses.
function cacheName(site) {
  return fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const CACHE = '([^']+)'/)[1];
}

// A new build of the site: a changed page and its worker stamped again as the build does.
function rebuild(site) {
  const page = path.join(site, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('</body>', '<!-- a newer build -->\n</body>'));
  const files = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/'\.\/[^']+'/g)
    .map((quoted) => quoted.slice(3, -1)).filter((name) => name !== '');
  const version = cacheName(site).match(/^talven-(.+)-[0-9a-f]{16}$/)[1];
  execFileSync('cmake', [`-DSITE=${site}`, `-DFILES=${files.join(',')}`, `-DVERSION=${version}`, `-DTEMPLATE=${TEMPLATE}`,
    '-P', STAMP]);
}

const caches = (page) => page.evaluate(() => caches.keys());
// The files in a cache, as paths of the site.
const cached = (page, name) => page.evaluate(async (name) =>
  (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname).sort(), name);

test('the game loads offline after one visit, and a new build replaces the old cache', async () => {
  const site = path.join(web.scratch('site'), 'site');
  fs.cpSync(process.env.TALVEN_SITE, site, {recursive: true});
  const first = cacheName(site);
  server = await web.serve(site);
  const port = server.port;
  context = await web.launch();
  const page = await web.firstPage(context);
  await web.openGame(page, server.url);
  await web.until(page, () => navigator.serviceWorker.controller !== null, null, 'the service worker');
  assert.deepEqual(await caches(page), [first]);

  // Only the wasm build this browser runs is cached on the first visit.
  const files = await cached(page, first);
  assert.ok(files.includes('/talven-simd.wasm') && files.includes('/talven.js') && files.includes('/'), files.join(' '));
  assert.ok(!files.includes('/talven.wasm'), `the plain build is cached unasked: ${files.join(' ')}`);

  await server.stop();
  await page.reload();
  await web.until(page, () => document.documentElement.dataset.ready === 'play', null, 'the game offline');
  assert.equal((await web.state(page)).scene, 0);
  assert.equal((await web.state(page)).wasm, 'talven-simd.wasm');

  // The plain build, once run online, plays offline too.
  server = await web.serve(site, port);
  await page.goto(`${server.url}index.html?nosimd`);
  await web.until(page, () => document.documentElement.dataset.ready === 'play', null, 'the plain build');
  await web.until(page, async (name) => (await (await caches.open(name)).keys())
    .some((request) => request.url.endsWith('/talven.wasm')), first, 'the plain build in the cache');
  await server.stop();
  await page.reload();
  await web.until(page, () => document.documentElement.dataset.ready === 'play', null, 'the plain build offline');
  assert.equal((await web.state(page)).wasm, 'talven.wasm');

  rebuild(site);
  const second = cacheName(site);
  assert.notEqual(second, first, 'the new build has a version of its own');
  server = await web.serve(site, port);
  await page.reload();
  // The new build's worker fills its cache while installing and drops the old one on taking over;
  // the page then reloads from it.
  await web.until(page, async (want) => {
    const names = await caches.keys();
    const page = names.length === 1 && names[0] === want && await (await caches.open(want)).match('index.html');
    return Boolean(page) && /a newer build/.test(await page.text()) &&
      /a newer build/.test(document.documentElement.outerHTML) && document.documentElement.dataset.ready === 'play';
  }, second, 'the new build alone, in the cache and on the page');
});

test('the manifest names the game, its icons, portrait and standalone', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(process.env.TALVEN_SITE, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Talven');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  for (const icon of manifest.icons) {
    assert.ok(fs.statSync(path.join(process.env.TALVEN_SITE, icon.src)).size > 0, `${icon.src} is in the site`);
  }
  assert.ok(manifest.icons.some((icon) => icon.sizes === '512x512' && icon.type === 'image/png'));
  assert.equal(manifest.version, cacheName(process.env.TALVEN_SITE).match(/^talven-(.+)-[0-9a-f]{16}$/)[1],
    'the manifest and the cache name carry one version');
});

// The colours of the icon's background bands: all a mask may cut away.
const BACKGROUND = new Set(['7fb8e8', 'a8d4f2', '1d4f8a', '143a68', '6b5a3a']);

test('the maskable icon has all its art inside the safe zone, the plain icon has not', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(process.env.TALVEN_SITE, 'manifest.webmanifest'), 'utf8'));
  const maskable = manifest.icons.filter((icon) => (icon.purpose ?? 'any').split(' ').includes('maskable'));
  assert.equal(maskable.length, 1);
  // Colours outside the circle of 40 % of the size around the middle, and inside it.
  const zones = (src) => {
    const png = web.pngRgb(path.join(process.env.TALVEN_SITE, src));
    const outside = new Set();
    const inside = new Set();
    for (let y = 0; y < png.height; y++) {
      for (let x = 0; x < png.width; x++) {
        const at = 3 * (y * png.width + x);
        const colour = png.bytes.subarray(at, at + 3).toString('hex');
        const r = Math.hypot(x + 0.5 - png.width / 2, y + 0.5 - png.height / 2);
        (r <= 0.4 * png.width ? inside : outside).add(colour);
      }
    }
    return {outside: [...outside].filter((c) => !BACKGROUND.has(c)), inside: [...inside].filter((c) => !BACKGROUND.has(c))};
  };
  const mask = zones(maskable[0].src);
  assert.deepEqual(mask.outside, [], 'art outside the safe zone of the maskable icon');
  assert.ok(mask.inside.length >= 4, 'the ship, the charge and the submarine are inside');
  const plain = manifest.icons.find((icon) => icon.sizes === '512x512' && icon.purpose === 'any');
  assert.ok(zones(plain.src).outside.length > 0, 'the plain icon\'s art reaches outside the zone, so it is no mask');
});
