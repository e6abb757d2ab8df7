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
  execFileSync('cmake', [`-DSITE=${site}`, `-DFILES=${files.join(',')}`, `-DTEMPLATE=${TEMPLATE}`, '-P', STAMP]);
}

const caches = (page) => page.evaluate(() => caches.keys());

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

  await server.stop();
  await page.reload();
  await web.until(page, () => document.documentElement.dataset.ready === 'play', null, 'the game offline');
  assert.equal((await web.state(page)).scene, 0);
  assert.equal((await web.state(page)).wasm, 'talven-simd.wasm');
  // Both wasm builds are cached: a browser without SIMD plays offline too.
  await page.goto(`${server.url}index.html?nosimd`);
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
});
