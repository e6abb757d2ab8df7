// The web bundle of a release: made from the built site, unpacked and served as it is by a static
// server, it holds every file also as .gz and .br, plays in the test mode as talven-headless does, and
// a first visit moves each file over the wire once at most, the other wasm build never.
'use strict';
const {test, before, after} = require('node:test');
const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const path = require('node:path');
const zlib = require('node:zlib');
const web = require('./support.js');

const BUNDLER = path.join(__dirname, '..', '..', 'tools', 'make_web_bundle.sh');
// A first visit fetched 993,472 bytes when the service worker took every file again: at most half.
const FIRST_VISIT_LIMIT = 993472 / 2;

let site;
let version;
let server;
let context;

before(() => {
  const out = web.scratch('bundle');
  const bundle = execFileSync('bash', [BUNDLER, process.env.TALVEN_SITE, out], {encoding: 'utf8'}).trim();
  version = JSON.parse(fs.readFileSync(path.join(process.env.TALVEN_SITE, 'manifest.webmanifest'), 'utf8')).version;
  assert.equal(path.basename(bundle), `talven-web-${version}.tar.gz`);
  const unpacked = web.scratch('unpacked');
  execFileSync('tar', ['-xzf', bundle, '-C', unpacked]);
  assert.deepEqual(fs.readdirSync(unpacked), [`talven-web-${version}`], 'one folder in the bundle');
  site = path.join(unpacked, `talven-web-${version}`);
});

after(async () => {
  await context?.close();
  await server?.stop();
});

// Every file of a folder, as paths under it.
function files(dir) {
  return fs.readdirSync(dir, {recursive: true}).filter((name) => fs.statSync(path.join(dir, name)).isFile()).sort();
}

test('the bundle holds the site and every file precompressed to the same bytes', () => {
  const built = files(process.env.TALVEN_SITE);
  const bundled = files(site);
  assert.deepEqual(bundled.filter((name) => !/\.(gz|br)$/.test(name)), built);
  for (const name of built) {
    const body = fs.readFileSync(path.join(site, name));
    assert.ok(body.equals(fs.readFileSync(path.join(process.env.TALVEN_SITE, name))), `${name} as built`);
    assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(site, `${name}.gz`))).equals(body), `${name}.gz`);
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(path.join(site, `${name}.br`))).equals(body), `${name}.br`);
  }
  const wasm = fs.statSync(path.join(site, 'talven-simd.wasm')).size;
  assert.ok(fs.statSync(path.join(site, 'talven-simd.wasm.br')).size < wasm / 2, 'the wasm compresses');
});

test('the unpacked bundle plays a battle to the end in the test mode as talven-headless does', async () => {
  server = await web.serve(site);
  context = await web.launch();
  const page = await web.firstPage(context);
  await page.clock.setFixedTime(new Date(web.CLOCK));
  await page.goto(`${server.url}index.html?test`);
  await web.until(page, () => document.documentElement.dataset.ready === 'test', null, 'the test mode');
  const script = '20 up\ntap 143 176\n200 up\ntap 120 100\n60 up\ntap 120 165\n200 up\n' +
    'tap 120 40\n18 up\n'.repeat(20) + '100 up\n';
  const native = web.nativeRun(script, 806);
  const result = await page.evaluate((s) => window.talven.run(s, 806), script);
  assert.equal(web.summaryLine(result), native.line);
  web.assertSamePicture(await web.pagePixels(page), native.rgb.bytes, 'the ranking after the battle');
  assert.equal(await page.locator('#version').textContent(), `Talven ${version}`);
  await context.close();
  context = null;
});

// A proxy in front of the server that counts the bytes the browser is sent and the files it asks for.
function countingProxy(port) {
  const seen = {bytes: 0, requests: []};
  const proxy = net.createServer((client) => {
    const upstream = net.connect(port, '127.0.0.1');
    let head = '';
    client.on('data', (chunk) => {
      head += chunk.toString('latin1');
      for (let found; (found = head.match(/^(GET|HEAD) (\S+) HTTP\/1\.1\r\n[\s\S]*?\r\n\r\n/));) {
        seen.requests.push(found[2]);
        head = head.slice(found[0].length);
      }
      upstream.write(chunk);
    });
    upstream.on('data', (chunk) => {
      seen.bytes += chunk.length;
      client.write(chunk);
    });
    for (const [from, to] of [[client, upstream], [upstream, client]]) {
      from.on('end', () => to.end());
      from.on('error', () => to.destroy());
    }
  });
  return new Promise((resolve) => proxy.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${proxy.address().port}/`, seen, stop: () => proxy.close(),
  })));
}

test('a first visit fetches each file once at most, the other wasm build never, and caches the game', async () => {
  server ??= await web.serve(site);
  const proxy = await countingProxy(server.port);
  context = await web.launch();
  try {
    const page = await web.firstPage(context);
    await web.openGame(page, proxy.url);
    await web.until(page, () => navigator.serviceWorker.controller !== null, null, 'the service worker');
    const cacheName = fs.readFileSync(path.join(site, 'sw.js'), 'utf8').match(/const CACHE = '([^']+)'/)[1];
    await web.until(page, async (name) => (await (await caches.open(name)).keys())
      .some((request) => request.url.endsWith('/talven-simd.wasm')), cacheName, 'the wasm in the cache');
    const asked = proxy.seen.requests.map((url) => new URL(url, proxy.url).pathname);
    // The tab's icon is fetched by the browser itself, apart from the page's cache: the worker takes
    // it again (1.4 kB).
    const twice = asked.filter((name, i) => asked.indexOf(name) !== i && name !== '/icons/talven.svg');
    assert.deepEqual(twice, [], `fetched more than once: ${twice.join(' ')}`);
    assert.ok(!asked.includes('/talven.wasm'), 'the plain wasm build was fetched for a browser with SIMD');
    assert.ok(asked.includes('/talven-simd.wasm'));
    console.log(`a first visit: ${proxy.seen.bytes} bytes for ${asked.join(' ')}`);
    assert.ok(proxy.seen.bytes <= FIRST_VISIT_LIMIT,
      `${proxy.seen.bytes} bytes on a first visit, more than ${FIRST_VISIT_LIMIT}: ${asked.join(' ')}`);
  } finally {
    proxy.stop();
  }
});
